#!/usr/bin/env bash
# What a screen reader is told on Tab: first the events on the bus (the focus
# event of the field reached, and no selection or caret event of either field
# before it), then what the screen reader Orca says, from its debug log: each
# field is spoken once, its label and role and then its whole value ("半減期 text." /
# "5730 selected."), with nothing said of a selection that the field losing
# the focus gives up. Qt's own warnings on stderr while Orca runs are kept,
# but not the one it prints for an event name it does not know
# ("Subscription string not handled"), which the program filters out.
# Usage: tab_speech_e2e.sh PATH-TO-PROGRAM
# With DECAY_SPEECH=FILE, what Orca said goes into FILE, one utterance a line.
set -euo pipefail
here=$(dirname "$0")
source "$here/../lib/accessibility_bus.sh"
in_private_dbus_session "$0" "$@"
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/x_session.sh"
start_x_session 1024x768 --no-window-manager
start_accessibility_bus
scratch=$(mktemp -d)
keep_speech() {
  [ -n "${DECAY_SPEECH:-}" ] && [ -f "$scratch/orca.log" ] || return 0
  sed -n "s/.*SPEECH OUTPUT: \(.*\)/\1/p" "$scratch/orca.log" >"$DECAY_SPEECH"
}
show_orca_log() {
  [ -f "$scratch/orca.log" ] || return 0
  echo "What Orca said:"
  sed -n "s/.*\(SPEECH OUTPUT: .*\)/  \1/p" "$scratch/orca.log"
  echo "The end of Orca's log:"
  tail -n 5 "$scratch/orca.log" | sed 's/^/  /' 
  echo "The program's stderr:"
  sed 's/^/  /' "$scratch/stderr"
}
trap 'status=$?; [ "$status" -eq 0 ] || show_orca_log; keep_speech; end_orca; stop_x_session; rm -rf "$scratch"' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$scratch/stderr" &
x_session_pids=($! "${x_session_pids[@]}")
atspi wait
window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")
xdotool windowfocus --sync "$window"

# The events of Tab, Tab and Shift+Tab, which leave the focus in the half-life.
/usr/bin/python3 -B "$here/../lib/atspi_tab_events.py" || failures=$((failures + 1))
xdotool key shift+Tab
atspi wait-focus 0

# Orca, talking to no speech server, writes what it would say to its debug
# log, line by line only to a terminal: script(1) gives it one. Orca will not
# start while another Orca of this user runs, such as one that a test before
# this one has told to end and that is still ending: then it is started again
# once that one has gone (for up to two minutes).
orca_log=$scratch/orca.log
orca_pid=""
start_orca() {
  script -q -f -c "SPEECHD_ADDRESS=unix_socket:$scratch/no-speech-server exec orca \
    -u $scratch/orca --debug-file=/dev/stdout" "$orca_log" >/dev/null 2>&1 </dev/null &
  terminal=$!
  x_session_pids=("$terminal" "${x_session_pids[@]}")
  orca_started() { orca_pid=$(pgrep -P "$terminal" || true); [ -n "$orca_pid" ]; }
  wait_until 10 orca_started || true
  # Orca itself is stopped first, so that script(1) sees it end.
  [ -z "$orca_pid" ] || x_session_pids=("$orca_pid" "${x_session_pids[@]}")
}
orca_refused() { grep -q "Another screen reader process is already running" "$orca_log"; }
orca_answered() { orca_refused || ! kill -0 "$terminal" 2>/dev/null || grep -q "SPEECH OUTPUT" "$orca_log"; }
other_orca_gone() { ! pgrep -u "$(id -u)" -f '^/usr/bin/python3 /usr/bin/orca' >/dev/null; }
start_orca
wait_until 90 orca_answered || true
refused_until=$((SECONDS + 120))
while orca_refused && [ "$SECONDS" -lt "$refused_until" ]; do
  echo "another Orca of this user runs; waiting for it to end:"
  pgrep -a -u "$(id -u)" -f '^/usr/bin/python3 /usr/bin/orca' | cut -c1-160 | sed 's/^/  /' || true
  wait_until 20 other_orca_gone || true
  start_orca
  wait_until 90 orca_answered || true
done
# At the end Orca is waited for (it is not this script's child), so that the
# next test that starts an Orca does not find this one still ending.
end_orca() {
  [ -z "$orca_pid" ] || { kill "$orca_pid" 2>/dev/null || true; wait_until 20 process_ended "$orca_pid" || true; }
}

mark() { wc -l <"$orca_log"; }
# The utterances since MARK, one a line.
utterances_since() {
  tail -n "+$(($1 + 1))" "$orca_log" |
    sed -nE "s/.*SPEECH OUTPUT: '(.*)' ?\[?\{.*/\1/p; t; s/.*SPEECH OUTPUT: '(.*)'.*/\1/p"
}
said_since() { utterances_since "$1" | tr '\n' ' '; }
heard() { said_since "$1" | grep -Eq -- "$2"; }
# The lines of Orca's log that end a turn of its event queue: once one has
# come after what it says on a key, it has said all it will on that key.
idle_since() { tail -n "+$(($1 + 1))" "$orca_log" | grep -q "$2"; }
quoted() { printf '%s' "$1" | sed 's/[].^$*+?(){}|\\[]/\\&/g'; }

labels=('物質の量（パーセンテージ）' '半減期' '経過時間')
from=0
xdotool windowfocus --sync "$window"
wait_until 90 heard "$from" "$(title_regex) frame" ||
  check "Orca names the window when it gets the focus" yes no
values=("$(atspi text 0)" "$(atspi text 1)" "$(atspi text 2)")
wait_until 10 heard "$from" "$(quoted "${values[0]}")" || true

# Tab through the fields, round the loop and back to the first: each Tab is
# heard in full once its value is spoken with the field, and Orca has had a
# ping through the bus's round trip to say anything more.
for index in 1 2 skip skip 0 1; do
  from=$(mark)
  xdotool key Tab
  [ "$index" = skip ] && { wait_until 10 heard "$from" 'button' || true; continue; }
  label=${labels[$index]} value=$(quoted "${values[$index]}")
  wait_until 10 heard "$from" "$(quoted "$label") .*(^| )${value}( selected)?\\.? *$" || true
  # What Orca says on a Tab arrives at once; a ping through the bus lets
  # any queued event be spoken before the count.
  atspi ping >/dev/null
  said=$(utterances_since "$from")
  echo "Tab to ${label}: Orca says: $(printf '%s' "$said" | tr '\n' '|')"
  # The field first, by its label (after the key's name, which Orca 48
  # echoes); its value once, whole; nothing of a selection given up.
  first_label=$(grep -n -m 1 "^$(quoted "$label") " <<<"$said" | cut -d: -f1)
  first_value=$(grep -En -m 1 -- "(^| )${value}([ .]|$)" <<<"$said" | cut -d: -f1)
  check "Tab to ${label}: Orca names the field before its value" yes \
    "$([ -n "$first_label" ] && [ -n "$first_value" ] && [ "$first_label" -lt "$first_value" ] &&
      echo yes || echo no)"
  check "Tab to ${label}: Orca speaks the value once" 1 \
    "$(grep -Eo -- "(^| )${value}([ .]|$)" <<<"$said" | grep -c . || true)"
  check "Tab to ${label}: Orca says nothing unselected" 0 \
    "$(grep -ci 'unselected' <<<"$said" || true)"
done

# Qt 6.8 asks Orca's registry for events it does not know, and says so;
# that warning alone is filtered, so none shows while Orca runs.
check "no 'Subscription string not handled' on stderr" 0 \
  "$(grep -c 'Subscription string not handled' "$scratch/stderr" || true)"
end_checks
