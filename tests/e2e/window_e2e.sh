#!/usr/bin/env bash
# Drives the built program in a real X server as a person would: checks where
# the window opens and that Qt's options change nothing it shows, types and
# pastes into the fields, clicks the buttons, reads the answers back through
# the clipboard, checks the frame's size hints, and closes the window.
# Usage: window_e2e.sh PATH-TO-PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")
source "$here/../lib/x_session.sh"
start_x_session 1024x768
unset QT_QPA_PLATFORM
export LC_ALL=de_DE.UTF-8  # a decimal comma, which no field may show

source "$here/../lib/checks.sh"
source "$here/../lib/clipboard.sh"
source "$here/../lib/form1.sh"
source "$here/../lib/window_checks.sh"
size="${DECAY_CLIENT_WIDTH}x$DECAY_CLIENT_HEIGHT"

# Without a display the program says so in one line and fails.
no_display=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>&1 >/dev/null) && status=0 || status=$?
check "exit status without a display" 1 "$status"
check "one line without a display" 1 "$(wc -l <<<"$no_display")"
check "says a display is needed" yes "$(grep -q 'a display is needed' <<<"$no_display" && echo yes || echo no)"
# A variable that is set but empty names no display, QT_QPA_PLATFORM no more
# than DISPLAY.
no_display=$(env DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= "$program" 2>&1 >/dev/null) &&
  status=0 || status=$?
check "exit status with empty display variables" 1 "$status"
check "says a display is needed with empty display variables" yes \
  "$(yes_if grep -q 'a display is needed' <<<"$no_display")"

# Screenshots go to a folder of our own, gone when the script ends.
shots=$(session_scratch)/shots
mkdir -p "$shots"

# In the bare "C" locale, whose character set is not UTF-8, the program opens
# its window without a word on stderr.
env -u LANG LC_ALL=C "$program" 2>"$shots/c-locale.log" &
quiet=$!
track "the program in the C locale" "$quiet" "$shots/c-locale.log"
window_named() { timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)" >/dev/null 2>&1; }
check "opens its window in the C locale" yes "$(yes_if window_named)"
kill "$quiet" 2>/dev/null && wait "$quiet" || true
check "starts quietly in the C locale" "" "$(cat "$shots/c-locale.log")"

# The client area with the focus on Command1, where no text cursor blinks, and
# the pointer off the window, so that nothing is highlighted: taken once the
# picture has changed from before the keys and then holds still.
client_shot() {  # client_shot WINDOW FILE
  local before=$shots/before.png previous=$shots/previous.png
  import -window "$1" "$before"
  xdotool mousemove 0 0
  xdotool key --clearmodifiers --delay 0 Tab Tab Tab
  cp "$before" "$previous"
  settled() {
    import -window "$1" "$2"
    if same_picture "$2" "$previous" && ! same_picture "$2" "$before"; then return 0; fi
    cp "$2" "$previous"
    return 1
  }
  wait_until 10 settled "$1" "$2" || echo "the window's picture did not settle" >&2
  rm -f "$before" "$previous"
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

# Whether the X server shows WINDOW.
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# The top-left corner of the window's outer frame on the screen, which is where
# the program places the window: the client area's corner less the frame's
# left and top extents.
frame_origin() {  # frame_origin WINDOW
  local info x y left top
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  IFS=', ' read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p')
  echo "$((x - left)),$((y - top))"
}

# Where the context menu of the control at X, Y opens against the pointer: 0
# when its left edge is at the pointer, as in a left-to-right layout; a
# right-to-left one opens it to the pointer's left. The menu is closed again.
menu_offset() {  # menu_offset WINDOW X Y
  local pointer_x menu_x
  xdotool mousemove --window "$1" "$2" "$3" click 3
  pointer_x=$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) .*/\1/p')
  menu=""
  wait_until 10 menu_shown "$1" || { echo "no menu"; return; }
  menu_x=$(xwininfo -id "$menu" | sed -n 's/.*Absolute upper-left X: *//p')
  xdotool key Escape
  echo "$((menu_x - pointer_x))"
}

# menu_shown WINDOW: sets menu to a window of the program's other than
# WINDOW, once one is visible.
menu_shown() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --class decay-calc 2>/dev/null); do
    [ "$candidate" != "$1" ] && menu=$candidate
  done
  [ -n "$menu" ]
}

# open_window PID: sets window to the program's window once it is on the
# screen and holds the keyboard focus; the program is watched until it is
# closed (close_window), and stopped with the session.
open_window() {
  watch "the program" "$1"
  window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")
  xdotool windowactivate --sync "$window" 2>/dev/null
  wait_until 10 window_has_focus "$window" || true
}
close_window() {  # close_window PID: closes the window, which is to end PID
  unwatch "$1"
  wmctrl -i -c "$window"
}

# Without options: where the window opens, and what it shows.
"$program" 2>/dev/null &
plain=$!
open_window "$plain"
check_soon "the outer frame opens at its place" "$DECAY_OPENING_X,$DECAY_OPENING_Y" \
  frame_origin "$window"
# Qt's own Japanese texts (the fields' context menu and the like): the
# program has loaded Qt's translation.
check "Qt's Japanese translation is loaded" yes \
  "$(yes_if grep -q '/qtbase_ja\.qm$' "/proc/$plain/maps")"
client_shot "$window" "$shots/plain.png"
check "a picture of the window" "$size" "$(identify -format %wx%h "$shots/plain.png")"
close_window "$plain"
check_ended "without options, closed" "$plain"

# What is typed first replaces the top field's text: it starts selected.
"$program" 2>/dev/null &
typed=$!
open_window "$typed"
xdotool type --delay 5 25
check "typing at start replaces the amount" 25 "$(copy_focused)"
close_window "$typed"
check_ended "typed into, closed" "$typed"

# Qt's own options must not act on the program.
stderr_log=$shots/options.log
"$program" -style NoSuchStyle -stylesheet /nonexistent/style.qss -reverse 2>"$stderr_log" &
app=$!
open_window "$app"
check "title" "$DECAY_TITLE" "$(xdotool getwindowname "$window")"

client_shot "$window" "$shots/options.png"
check "the window shows the same with Qt's options" 0 \
  "$(compare -metric AE "$shots/plain.png" "$shots/options.png" null: 2>&1 || true)"
# The window's controls stand where they are in any layout direction; what
# -reverse, if it acted, would turn is the direction of menus.
check "a context menu opens left to right despite -reverse" 0 \
  "$(menu_offset "$window" "$field_x" "${field_y[0]}")"

check "opening amount" "$DECAY_TEXT1_0_TEXT" "$(read_field 0)"
check_commands

# Minimising and restoring changes nothing in the fields.
xdotool windowminimize "$window"
check_soon "minimised" Iconic window_state "$window"
xdotool windowactivate --sync "$window" 2>/dev/null
check_soon "restored" Normal window_state "$window"
wait_until 10 viewable "$window" || true
wait_until 10 window_has_focus "$window" || true
# The first input after a restore may come before Qt has taken the focus back
# and go nowhere; reading again (each read waits up to 10 s for the copy)
# changes nothing in the fields.
check_within 30 "amount after minimise and restore" "$DECAY_FAILURE_DIVISION_BY_ZERO" read_field 0
check_within 30 "elapsed time after minimise and restore" 5730 read_field 2

# A number pasted from a spreadsheet ends in a line break, CR LF from a
# Windows program.
set_field 1 8
printf '12.5\r\n' | xclip -selection clipboard -i
click_at "$field_x" "${field_y[0]}"
xdotool key --clearmodifiers ctrl+a ctrl+v
command1
check "a pasted amount with its line break" 24 "$(read_field 2)"

# Enter in a field runs nothing; Enter and keypad Enter press the focused
# button. The read of the field comes after the keys, so it shows what they
# did.
set_field 0 50
xdotool key --clearmodifiers Return KP_Enter Escape
check "Enter in a field runs nothing" 24 "$(read_field 2)"
xdotool key --clearmodifiers Tab Return
check "Return on the focused Command1" 8 "$(read_field 2)"
set_field 2 16
xdotool key --clearmodifiers Tab Tab KP_Enter
check "keypad Enter on the focused Command2" 25 "$(read_field 0)"

check_fixed_size
# The window manager handles requests in order: once it has put the window
# above the others, it has handled the request to maximise before.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wmctrl -i -r "$window" -b add,above
above() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
check "the window manager handled the requests" yes "$(yes_if wait_until 10 above)"
check "size after asking to maximise" "$size" \
  "$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')"

check "nothing said about Qt's options" "" "$(grep -i 'style' "$stderr_log" || true)"

# Closing the window ends the program at once.
close_window "$app"
check_ended "closed" "$app"

end_checks
