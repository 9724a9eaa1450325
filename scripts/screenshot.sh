#!/usr/bin/env bash
# Takes docs/screenshot.png: the program's window, with its frame, on a
# private X server. Usage: scripts/screenshot.sh [PATH-TO-PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/app/decay-calc}")
scripts/install-deps.sh screenshot
source tests/lib/x_session.sh
start_x_session 640x400
unset QT_QPA_PLATFORM
"$program" &
x_session_pids=("$!" "${x_session_pids[@]}")
window=$(xdotool search --sync --limit 1 --name '年代測定支援ソフト')
xdotool windowactivate --sync "$window"
sleep 0.5
import -window "$window" -frame docs/screenshot.png
echo "wrote docs/screenshot.png"
