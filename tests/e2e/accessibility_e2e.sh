#!/usr/bin/env bash
# The program as a blind user meets it: on a private X server, a private D-Bus
# session with the accessibility bus, a walk through the window's accessible
# tree (roles, names, relations, states) that presses both buttons through
# their Action and reads the answers through Text, and then the screen reader
# Orca, whose speech (from its debug log) must carry each result. Orca starts
# only where no other Orca of this user runs on the machine, in any session.
# Usage: accessibility_e2e.sh PATH-TO-PROGRAM
set -euo pipefail
here=$(dirname "$0")
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/desktop_session.sh"
open_session --x 1024x768 --no-window-manager --accessibility
scratch=$(session_scratch)
source "$here/../lib/orca_session.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$scratch/program.log" &
watch "the program" $! "$scratch/program.log"
atspi wait
window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")
# With no window manager, focus events start once the window has the focus:
# the window is active, and the top field has the focus.
xdotool windowfocus --sync "$window"
atspi wait-active || true
atspi wait-focus 0 || true

checks_by "the accessible tree" atspi check

orca_ready=yes
start_orca "$scratch" || orca_ready=no
orca_log_on_failure() { [ "$session_status" -eq 0 ] || show_orca_log; }
on_exit orca_log_on_failure
[ "$orca_ready" = yes ] || exit 1

braille_line() { sed -n "s/.*BRAILLE LINE:  '\(.*\)'.*/\1/p" "$orca_log" | tail -n 1; }
braille_shows() {  # braille_shows TEXT...: whether the braille line comes to hold each, within 8 s
  if wait_until 8 braille_holds "$@"; then echo yes; else echo "no ($(braille_line))"; fi
}
braille_holds() {  # braille_holds TEXT...: whether the braille line holds each
  local line text
  line=$(braille_line)
  for text in "$@"; do [[ $line == *"$text"* ]] || return 1; done
}
blank_braille_since() {  # whether Orca has shown an empty braille line since MARK
  tail -n "+$(($1 + 1))" "$orca_log" | grep -q "BRAILLE LINE:  ''"
}
# check_unsaid WHAT MARK SIGN REGEX: since MARK, Orca has said what matches
# SIGN, the sign that it speaks, and nothing that matches REGEX. Where Orca
# says nothing at all, the first check fails: silence proves nothing.
check_unsaid() {
  local spoke
  spoke=$(hear "$2" "$3")
  check "$1: Orca speaks at all" yes "$spoke"
  if [ "$spoke" = yes ]; then check "$1" no "$(yes_if heard "$2" "$4")"; fi
}
spoken_value() {  # the regex of VALUE spoken whole, as Orca ends it
  printf '(^| )%s\\.?( selected\\.?)?( |$)' "$(printf '%s' "$1" | sed 's/[].^$*+?(){}|\\[]/\\&/g')"
}
answers() { atspi ping >/dev/null; }
said_something_since() { [ -n "$(said_since "$1")" ]; }
key() {  # key KEY: presses it, and gives Orca up to 2 s to say something
  local from
  from=$(mark)
  xdotool key --clearmodifiers "$1"
  wait_until 2 said_something_since "$from" || true
}

# Orca, listening, names the window that gets the focus; the first event it
# handles, on a busy machine, may take it a while.
from=0
xdotool windowfocus --sync "$window"
check "Orca names the window when it gets the focus" yes \
  "$(hear "$from" "$(title_regex) frame" 60)"
values=("$(atspi text 0)" "$(atspi text 1)" "$(atspi text 2)")
check "Orca speaks the top field with its whole value" yes \
  "$(hear "$from" "${labels[0]}.*$(spoken_value "${values[0]}")")"

# Tab from the start through all five controls and back: each is spoken
# with its label and whole value ("selected" where the start selects it).
for step in "${labels[1]}.*$(spoken_value "${values[1]}")" \
            "${labels[2]}.*$(spoken_value "${values[2]}")" "$command1 (push )?button" \
            "$command2 (push )?button" "${labels[0]}.*$(spoken_value "${values[0]}")"; do
  from=$(mark)
  xdotool key Tab
  check "Tab: Orca says ${step%%[ .]*}" yes "$(hear "$from" "$step")"
done

# As a blind user works: the focus is in the amount field; type, then Tab to
# a button and press it with Space.
xdotool key --clearmodifiers ctrl+a && xdotool type --delay 5 25
xdotool key Tab Tab Tab
from=$(mark)
xdotool key space   # the elapsed-time button
check "Orca speaks the elapsed time" yes "$(hear "$from" "${labels[2]} 11460")"
# Qt 6.8 announces the result, which Orca speaks as it is and flashes on the
# braille line; Qt 6.4 can only show a notification, which Orca 43 speaks
# after its role and flashes as an empty braille line.
if [ "$(atspi announces)" = yes ]; then
  check_unsaid "Orca speaks the result with no role word" "$from" "${labels[2]} 11460" \
    "(notification|通知)[^']*${labels[2]} 11460"
  # The result's flash on the braille line comes with its speech.
  if [ "$(hear "$from" "${labels[2]} 11460")" = yes ]; then
    check "the braille line is never blank" no "$(yes_if blank_braille_since "$from")"
  else
    check "the braille line is never blank" "first a sign that Orca speaks the result" "none"
  fi
fi
check "the braille line keeps the focused button" yes "$(braille_shows "$command1")"
xdotool key Tab
from=$(mark)
xdotool key space   # the amount button
check "Orca speaks the amount" yes "$(hear "$from" "${labels[0]} 25")"
check_unsaid "Orca does not speak the elapsed time again" "$from" "${labels[0]} 25" \
  "${labels[2]} 11460"
check "the braille line keeps the focused button" yes "$(braille_shows "$command2")"
check "the fields hold what Orca said" "25 5730 11460" \
  "$(atspi text 0) $(atspi text 1) $(atspi text 2)"

# Word, line and flat-review keys in each field, one of them holding a
# failure description, leave the program answering: a ping through the bus
# and a press that computes, within a second each. After the press, the
# braille line shows the focused field again.
atspi set-text 0 x && atspi press "$command1" && atspi wait-text 2 "$DECAY_FAILURE_TYPE_MISMATCH"
atspi set-text 0 25
walk_field() {  # walk_field INDEX BUTTON OUTPUT
  local index=$1 button=$2 output=$3 result value
  value=$(atspi text "$index")
  for k in Home ctrl+Right ctrl+Right End ctrl+Left ctrl+Left Home ctrl+Left End ctrl+Right \
           KP_Up KP_Home KP_Page_Up KP_Begin KP_Left KP_Right KP_Down KP_End KP_Page_Down; do
    key "$k"
  done
  check "field $index after its keys: the program answers a ping" yes "$(yes_if answers)"
  from=$(mark)
  atspi press "$button"  # brings the output up to date, then empties it
  hear "$from" "${labels[$output]} " >/dev/null
  result=$(atspi text "$output")
  # Orca handles the emptying before the focus moves: on a busy machine it
  # came after, and Orca then kept the emptied field on the braille line.
  from=$(mark)
  atspi set-text "$output" ''
  wait_until 8 handled_since "$from" object:text-changed:delete || true
  # The focus goes to the next control and back: Orca leaves flat review,
  # and forgets the edit just made through the bus. The press waits until
  # Orca shows the field on the braille line again: on a busy machine it may
  # still be showing the emptied output field, and the result's flash would
  # give that line back.
  key Tab && key shift+Tab
  atspi wait-focus "$index"
  wait_until 8 braille_holds "${labels[$index]}" "$value" || true
  from=$(mark)
  atspi press "$button"
  check "field $index after its keys: $button computes" yes \
    "$(yes_if atspi wait-text "$output" "$result")"
  check "field $index: Orca speaks the result" yes "$(hear "$from" "${labels[$output]} $result")"
  check "field $index: the braille line keeps the focused field" yes \
    "$(braille_shows "${labels[$index]}" "$value")"
}
# Each walk starts once the field has the focus.
xdotool key Tab Tab Tab   # the elapsed time, which holds a failure description
atspi wait-focus 2
walk_field 2 "$command2" 0
xdotool key shift+Tab     # the half-life
atspi wait-focus 1
walk_field 1 "$command1" 2
xdotool key shift+Tab     # the amount
atspi wait-focus 0
walk_field 0 "$command1" 2

end_checks
