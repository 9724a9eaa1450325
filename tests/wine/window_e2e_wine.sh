#!/usr/bin/env bash
# Drives the Windows program under Wine as a person would, on the tests'
# session (tests/wine/wine_session.sh): reads the frame from the X server,
# types and pastes into the fields, presses the keys and buttons, reads the
# answers back through the clipboard, minimises, restores and closes it, and
# leaves a screenshot in the build folder.
# Usage: window_e2e_wine.sh WINE-RUN DECAY-CALC.EXE DPI STATE-DIR
# (DECAY_WINE_DPI=DPI in the environment picks the Wine prefix.)
set -euo pipefail
wine_run=$1
program=$2
dpi=$3
state_dir=$4
here=$(cd "$(dirname "$0")" && pwd)
[ -s "$state_dir/display" ] || { echo "the Wine session is not running" >&2; exit 1; }
DISPLAY=$(cat "$state_dir/display")
export DISPLAY
# xdotool and xprop read and print the Japanese title in the locale's
# encoding: without UTF-8 (a bare machine has no LANG) nothing matches.
export LC_ALL=C.UTF-8

source "$here/../lib/checks.sh"
source "$here/../lib/clipboard.sh"

# Lengths of the layout, given in pixels at 96 dpi (a twip is 1/15 of one),
# at this DPI: MulDiv(twips, dpi, 1440), rounded half away from zero.
px() { echo $(((${1} * 15 * dpi + 720) / 1440)); }

# The window's description and the failure texts, as the build exported
# them (DECAY_FORM1: form1.sh in the build folder).
source "$here/../lib/form1.sh"

# The description the program shows for a failure kind (TypeMismatch, ...).
description() {
  local name
  name=DECAY_FAILURE_$(sed 's/\([a-z]\)\([A-Z]\)/\1_\2/g' <<<"$1" | tr '[:lower:]' '[:upper:]')
  echo "${!name}"
}

"$wine_run" "$program" &
app=$!
stop_app() { kill "$app" 2>/dev/null || true; }
trap stop_app EXIT
if ! window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)"); then
  echo "FAIL: no window appeared; the X server holds:" >&2
  xwininfo -root -tree | grep -v 'has no name' >&2 || true
  exit 1
fi
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.5

check "title" "$DECAY_TITLE" \
  "$(xprop -id "$window" _NET_WM_NAME | sed -n 's/.* = "\(.*\)"$/\1/p')"
# xwininfo reads the client area of a Wine window as it is; xdotool's and
# wmctrl's geometry include or misplace the frame.
client_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
width=$(px 408)
height=$(px 153)
check "client area" "${width}x${height}" "$(client_size)"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "minimum size" "$width by $height" "$(sed -n 's/.*program specified minimum size: //p' <<<"$hints")"
check "maximum size" "$width by $height" "$(sed -n 's/.*program specified maximum size: //p' <<<"$hints")"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
check "no maximise action" no "$(grep -q MAXIMIZE <<<"$actions" && echo yes || echo no)"
check "no resize action" no "$(grep -q RESIZE <<<"$actions" && echo yes || echo no)"
check "minimise action" yes "$(grep -q MINIMIZE <<<"$actions" && echo yes || echo no)"
icons=$(xprop -id "$window" -notype _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
# Windows' small and large icon sizes at this DPI.
check "icon in both sizes" "Icon ($(px 16) x $(px 16)) Icon ($(px 32) x $(px 32)) " "$icons"

# The client area's points, given at 96 dpi. Two clicks on one spot in
# quick succession are a double click, which does not focus an edit: each
# click lands a few pixels beside the last.
nudge=0
click_at() {
  nudge=$((8 - nudge))
  xdotool mousemove --window "$window" "$(px $(($1 + nudge)))" "$(px "$2")" click 1
  sleep 0.1
}
field_y=("$DECAY_TEXT1_0_CY" "$DECAY_TEXT1_1_CY" "$DECAY_TEXT1_2_CY")
field_x=$DECAY_TEXT1_0_CX
read_field() { click_at "$field_x" "${field_y[$1]}"; copy_focused; }
set_field() {
  click_at "$field_x" "${field_y[$1]}"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$2"
}
paste_field() {
  printf "%s" "$2" | xclip -selection clipboard -i >/dev/null 2>&1
  click_at "$field_x" "${field_y[$1]}"
  xdotool key --clearmodifiers ctrl+a ctrl+v
  sleep 0.2
}
command1() { click_at "$DECAY_COMMAND1_CX" "$DECAY_COMMAND1_CY"; }
command2() { click_at "$DECAY_COMMAND2_CX" "$DECAY_COMMAND2_CY"; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.15; }

check "focus in the top field at start" 100 "$(copy_focused)"
check "half-life at start" 5730 "$(read_field 1)"
check "elapsed time at start" 5730 "$(read_field 2)"

# Tab and Shift+Tab: the fields tell the three text boxes apart, and Enter
# on a button shows which button has the focus.
set_field 0 25
set_field 2 1
click_at "$field_x" "${field_y[0]}"
key Tab
check "Tab to the half-life" 5730 "$(copy_focused)"
key Tab
check "Tab to the elapsed time" 1 "$(copy_focused)"
key Tab Return
check "Tab to Command1, Enter presses it" 11460 "$(read_field 2)"
set_field 0 99
click_at "$field_x" "${field_y[2]}"
key Tab Tab space
check "Tab to Command2, Space presses it" 25 "$(read_field 0)"
set_field 0 99
click_at "$field_x" "${field_y[0]}"
key shift+Tab Return
check "Shift+Tab from the top field to Command2" 25 "$(read_field 0)"
click_at "$field_x" "${field_y[0]}"
key shift+Tab shift+Tab shift+Tab
check "Shift+Tab on to Command1 and the elapsed time" 11460 "$(copy_focused)"

# Enter and Escape in a field run nothing and close nothing.
set_field 0 50
for field in 0 1 2; do
  click_at "$field_x" "${field_y[$field]}"
  key Return Escape
done
check "amount after Enter and Escape" 50 "$(read_field 0)"
check "elapsed time after Enter and Escape" 11460 "$(read_field 2)"

# The buttons.
set_field 0 25
command1
check "a quarter left after 5730 of half-life 5730" 11460 "$(read_field 2)"
set_field 0 10
command1
check "a tenth left" 19034.65 "$(read_field 2)"
set_field 2 5730
command2
check "amount after one half-life" 50 "$(read_field 0)"
set_field 1 0
command2
check "zero half-life" "$(description DivisionByZero)" "$(read_field 0)"
check "the half-life is left as typed" 0 "$(read_field 1)"

# Full-width text from a Japanese input method, pasted.
paste_field 0 '１２．５'
set_field 1 8
command1
check "full-width amount read" 24 "$(read_field 2)"
check "full-width amount kept" '１２．５' "$(read_field 0)"

mkdir -p screenshots
import -window root -crop "$((width + 200))x$((height + 200))+0+0" "screenshots/window-${dpi}dpi.png" \
  2>/dev/null || true

# A maximise request leaves the size as it is.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
sleep 0.5
check "client area after asking to maximise" "${width}x${height}" "$(client_size)"

# Minimising and restoring changes nothing in the fields and keeps the focus.
set_field 1 8
set_field 2 3
click_at "$field_x" "${field_y[2]}"
key Tab Tab  # Command2
xdotool windowminimize "$window"
sleep 0.5
check "minimised" Iconic "$(xprop -id "$window" WM_STATE | sed -n 's/.*window state: //p')"
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.5
check "restored" Normal "$(xprop -id "$window" WM_STATE | sed -n 's/.*window state: //p')"
key Return  # Command2, if it kept the focus
check "focus kept over minimise and restore" 77.11054 "$(read_field 0)"
check "elapsed time after minimise and restore" 3 "$(read_field 2)"

# Closing the window ends the program at once, with status 0.
wmctrl -i -c "$window"
check_ended "closed" "$app"
trap - EXIT

end_checks
