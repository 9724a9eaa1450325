#!/usr/bin/env bash
# Start-up of the Windows program under Wine, from process start to its
# window being mapped, with a warm wineserver, beside a bare Win32 window with
# the same controls; and the program's size.
# Usage: window_startup_wine.sh WINDOWS-BUILD-DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
session=$here/../tests/windows/wine_session.sh
state_dir=$build/wine
launchers=$(mktemp -d)
finish() {
  bash "$session" stop "$state_dir" "$build/wine-run"
  rm -rf "$launchers"
}
trap finish EXIT
bash "$session" start "$state_dir" "$build/wine-run"
DISPLAY=$(cat "$state_dir/display")
export DISPLAY

# map_timer starts a program with no arguments: one launcher each.
for program in bench/bare_window_win32.exe app/decay-calc.exe; do
  name=$(basename "$program" .exe)
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$build/wine-run" "$build/$program" >"$launchers/$name"
  chmod +x "$launchers/$name"
done
# A first run of each fills Wine's caches (fonts, the manifest's assemblies).
for launcher in "$launchers"/*; do "$build/bench/native/map_timer" 1 "$launcher" >/dev/null; done
"$build/bench/native/map_timer" "$runs" "$launchers/bare_window_win32" "$launchers/decay-calc"
echo "decay-calc.exe: $(stat -c %s "$build/app/decay-calc.exe") bytes;" \
  "bare_window_win32.exe: $(stat -c %s "$build/bench/bare_window_win32.exe") bytes"
