#!/usr/bin/env bash
# The program as a blind user meets it: on a private X server, a private D-Bus
# session with the accessibility bus, a walk through the window's accessible
# tree (roles, names, relations, states) that presses both buttons through
# their Action and reads the answers through Text, and then the screen reader
# Orca, whose speech (from its debug log) must carry each result.
# Usage: accessibility_e2e.sh PATH-TO-PROGRAM
set -euo pipefail
here=$(dirname "$0")
source "$here/accessibility_bus.sh"
in_private_dbus_session "$0" "$@"
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/x_session.sh"
start_x_session 1024x768 --no-window-manager
start_accessibility_bus
scratch=$(mktemp -d)
trap 'stop_x_session; rm -rf "$scratch"' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
x_session_pids=($! "${x_session_pids[@]}")
atspi wait
window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")
# With no window manager, focus events start once the window has the focus.
xdotool windowfocus --sync "$window"
sleep 0.3

atspi check || failures=$((failures + 1))

# Orca, talking to no speech server: what it would say goes to its debug
# log, which it writes line by line only to a terminal; script(1) gives it one.
orca_log=$scratch/orca.log
script -q -f -c "SPEECHD_ADDRESS=unix_socket:$scratch/no-speech-server exec orca \
  -u $scratch/orca --debug-file=/dev/stdout" "$orca_log" >/dev/null 2>&1 </dev/null &
terminal=$!
x_session_pids=("$terminal" "${x_session_pids[@]}")
for _ in $(seq 200); do grep -q 'Startup complete' "$orca_log" 2>/dev/null && break; sleep 0.05; done
# Orca itself is stopped first, so that script(1) sees it end.
x_session_pids=($(pgrep -P "$terminal") "${x_session_pids[@]}")
check "Orca started" yes "$(grep -q 'Startup complete' "$orca_log" && echo yes || echo no)"

spoken() {  # waits for Orca to say TEXT
  for _ in $(seq 100); do
    grep -q "SPEECH OUTPUT: '.*$1" "$orca_log" && { echo yes; return; }
    sleep 0.05
  done
  echo no
}
# As a blind user works: the focus is in the amount field; type, then Tab to
# a button and press it with Space.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+a && xdotool type --delay 5 25
xdotool key Tab Tab Tab space   # the elapsed-time button
check "Orca speaks the elapsed time" yes "$(spoken '経過時間 11460')"
xdotool key Tab space           # the amount button
check "Orca speaks the amount" yes "$(spoken '物質の量（パーセンテージ） 25')"
check "the fields hold what Orca said" "25 5730 11460" \
  "$(atspi text 0) $(atspi text 1) $(atspi text 2)"
check "Orca names the window when it gets the focus" yes "$(spoken "$(sed 's/[][\\.*^$]/\\&/g' <<<"$DECAY_TITLE") frame")"

end_checks
