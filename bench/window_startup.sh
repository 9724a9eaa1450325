#!/usr/bin/env bash
# Start-up to a mapped window and resident memory: the program beside a bare
# Qt window with the same controls, on a private X server with no window
# manager. Usage: window_startup.sh BENCH-BUILD-DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-21}
here=$(dirname "$0")
source "$here/../tests/lib/x_session.sh"
start_x_session 1024x768 --no-window-manager
unset QT_QPA_PLATFORM
"$build/bench/map_timer" "$runs" "$build/bench/bare_window" "$build/app/decay-calc"
