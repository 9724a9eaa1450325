# What the window tests do alike to the program's window on an X server,
# driven with xdotool: natively (tests/e2e/window_e2e.sh) and under Wine
# (tests/wine/window_e2e_wine.sh); sourced after checks.sh, clipboard.sh and
# form1.sh, whose places are the client area's pixels at the DPI the window
# is shown at. The moves act on the window whose X id is in `window`.
# Needs: xdotool, x11-utils.
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

# WINDOW's state for the window manager: Normal, Iconic.
window_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }

# Clicks and typing. The program handles X's events in order: what a field
# shows through the clipboard is what it holds after every earlier click and
# key. Where two clicks on one spot in quick succession would be a double
# click, which Win32 does not take as a click that focuses an edit,
# click_nudge (in pixels) puts every other click that far to the right.
click_nudge=0
type_delay=5  # milliseconds between typed keys
click_shift=0
click_at() {  # click_at X Y: in the client area
  click_shift=$((click_nudge - click_shift))
  xdotool mousemove --window "$window" $(($1 + click_shift)) "$2" click 1
}
field_x=$DECAY_TEXT1_0_CX
field_y=("$DECAY_TEXT1_0_CY" "$DECAY_TEXT1_1_CY" "$DECAY_TEXT1_2_CY")
set_field() {  # set_field INDEX TEXT: typed over the field's whole text
  click_at "$field_x" "${field_y[$1]}"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay "$type_delay" "$2"
}
read_field() { click_at "$field_x" "${field_y[$1]}"; copy_focused; }  # read_field INDEX
command1() { click_at "$DECAY_COMMAND1_CX" "$DECAY_COMMAND1_CY"; }
command2() { click_at "$DECAY_COMMAND2_CX" "$DECAY_COMMAND2_CY"; }

# check_fixed_size: the size hints' minimum and maximum are both the client
# area's, and the window manager offers to minimise the window, not to
# maximise or resize it.
check_fixed_size() {
  local size="$DECAY_CLIENT_WIDTH by $DECAY_CLIENT_HEIGHT" hints actions
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  check "minimum size" "$size" "$(sed -n 's/.*program specified minimum size: //p' <<<"$hints")"
  check "maximum size" "$size" "$(sed -n 's/.*program specified maximum size: //p' <<<"$hints")"
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  check "no maximise action" no "$(yes_if grep -q MAXIMIZE <<<"$actions")"
  check "no resize action" no "$(yes_if grep -q RESIZE <<<"$actions")"
  check "minimise action" yes "$(yes_if grep -q MINIMIZE <<<"$actions")"
}

# check_commands: both buttons compute from the fields as typed, and a
# failure leaves the field it read as it was.
check_commands() {
  set_field 0 25
  command1
  check "25 percent left after 5730 of half-life 5730" 11460 "$(read_field 2)"
  set_field 0 10
  command1
  check "10 percent left" 19034.65 "$(read_field 2)"
  set_field 2 5730
  command2
  check "amount after one half-life" 50 "$(read_field 0)"
  set_field 1 0
  command2
  check "zero half-life" "$DECAY_FAILURE_DIVISION_BY_ZERO" "$(read_field 0)"
  check "the half-life is left as typed" 0 "$(read_field 1)"
}
