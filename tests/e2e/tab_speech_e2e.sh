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
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/desktop_session.sh"
open_session --x 1024x768 --no-window-manager --accessibility
scratch=$(session_scratch)
keep_speech() {
  [ -n "${DECAY_SPEECH:-}" ] && [ -f "$scratch/orca.log" ] || return 0
  sed -n "s/.*SPEECH OUTPUT: \(.*\)/\1/p" "$scratch/orca.log" >"$DECAY_SPEECH"
}
show_program_stderr() {
  echo "The program's stderr:"
  sed 's/^/  /' "$scratch/stderr"
}
source "$here/../lib/orca_session.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$scratch/stderr" &
watch "the program" $! "$scratch/stderr"
atspi wait
window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")
xdotool windowfocus --sync "$window"

# The events of Tab, Tab and Shift+Tab, which leave the focus in the half-life.
checks_by "the events of Tab" /usr/bin/python3 -B "$here/../lib/atspi_tab_events.py"
xdotool key shift+Tab
atspi wait-focus 0

orca_ready=yes
start_orca "$scratch" || orca_ready=no
# At the end, where the test fails, Orca's log and the program's stderr; and
# what Orca said where DECAY_SPEECH asks.
speech_and_logs() {
  [ "$session_status" -eq 0 ] || { show_orca_log; show_program_stderr; }
  keep_speech
}
on_exit speech_and_logs
[ "$orca_ready" = yes ] || exit 1

from=0
xdotool windowfocus --sync "$window"
wait_until 90 heard "$from" "$(title_regex) frame" ||
  check "Orca names the window when it gets the focus" yes no
values=("$(atspi text 0)" "$(atspi text 1)" "$(atspi text 2)")
wait_until 10 heard "$from" "$(regex_quoted "${values[0]}")" || true

# Tab through the fields, round the loop and back to the first: each Tab is
# heard in full once its value is spoken with the field, and Orca has had a
# ping through the bus's round trip to say anything more.
# Each stop is a field's index, or a button, whose speech is held elsewhere
# (accessibility_e2e): there the Tab waits for it and goes on.
for index in 1 2 Command1 Command2 0 1; do
  from=$(mark)
  xdotool key Tab
  case $index in
    Command*) wait_until 10 heard "$from" 'button' || true; continue ;;
  esac
  label=${labels[$index]} value=$(regex_quoted "${values[$index]}")
  wait_until 10 heard "$from" "$(regex_quoted "$label") .*(^| )${value}( selected)?\\.? *$" || true
  # What Orca says on a Tab arrives at once; a ping through the bus lets
  # any queued event be spoken before the count.
  atspi ping >/dev/null
  said=$(utterances_since "$from")
  echo "Tab to ${label}: Orca says: $(printf '%s' "$said" | tr '\n' '|')"
  # The field first, by its label (after the key's name, which Orca 48
  # echoes); its value once, whole; nothing of a selection given up.
  first_label=$(grep -n -m 1 "^$(regex_quoted "$label") " <<<"$said" | cut -d: -f1)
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
