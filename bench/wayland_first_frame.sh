#!/usr/bin/env bash
# Time to the first frame on native Wayland: the program beside a bare Qt
# window with the same controls, on one weston (on a private X server) in one
# run. Usage: wayland_first_frame.sh BENCH-BUILD-DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-31}
here=$(dirname "$0")
source "$here/../tests/lib/x_session.sh"
source "$here/../tests/lib/weston_session.sh"
start_x_session 1024x768 --no-window-manager
start_weston_session
unset QT_QPA_PLATFORM
/usr/bin/python3 "$here/first_frame_timer.py" "$runs" "$build/bench/bare_window" \
  "$build/app/decay-calc"
