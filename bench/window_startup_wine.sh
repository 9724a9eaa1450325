#!/usr/bin/env bash
# Start-up of the Windows program under Wine, from process start to its
# window being mapped, with a warm wineserver, beside a bare Win32 window with
# the same controls; and the program's size.
# Usage: window_startup_wine.sh WINDOWS-BUILD-DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-31}
here=$(cd "$(dirname "$0")" && pwd)
session=$here/../tests/wine/wine_session.sh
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

# map_timer starts a program with no arguments: one launcher each. The bare
# window runs twice, first and last, so the run shows its own noise.
launcher() {  # launcher NAME PROGRAM
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$build/wine-run" "$build/$2" >"$launchers/$1"
  chmod +x "$launchers/$1"
}
launcher bare_window_win32 bench/bare_window_win32.exe
launcher decay-calc app/decay-calc.exe
launcher bare_window_win32-again bench/bare_window_win32.exe
# A first run of each fills Wine's caches (fonts, the manifest's assemblies).
for name in bare_window_win32 decay-calc; do
  "$build/host-tools/bench/map_timer" 1 "$launchers/$name" >/dev/null
done
"$build/host-tools/bench/map_timer" "$runs" "$launchers/bare_window_win32" "$launchers/decay-calc" \
  "$launchers/bare_window_win32-again"
echo "decay-calc.exe: $(stat -c %s "$build/app/decay-calc.exe") bytes;" \
  "bare_window_win32.exe: $(stat -c %s "$build/bench/bare_window_win32.exe") bytes"
