#!/usr/bin/env bash
# Takes docs/screenshot.png: the program's window, with its frame, on a
# private X server. Usage: scripts/screenshot.sh [PATH-TO-PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/app/decay-calc}")
scripts/install-deps.sh screenshot
# The window's description, exported by the program's build.
DECAY_FORM1=${DECAY_FORM1:-$(dirname "$program")/../form1.sh}
source tests/lib/form1.sh
source tests/lib/x_session.sh
start_x_session 640x400
unset QT_QPA_PLATFORM
"$program" &
x_session_pids=("$!" "${x_session_pids[@]}")
window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")
xdotool windowactivate --sync "$window"
wait_until 10 window_has_focus "$window" || true
import -window "$window" -frame docs/screenshot.png
echo "wrote docs/screenshot.png"
