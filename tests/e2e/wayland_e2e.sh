#!/usr/bin/env bash
# Drives the program on native Wayland as a person would: weston runs on a
# private X server, xdotool clicks and types into weston's window, and the
# fields are read back through the accessibility bus. Checks the window's
# size, the commands, weston's maximise shortcut, the title bar's buttons, a
# drag on the window's edge, and closing.
# Usage: wayland_e2e.sh PATH-TO-PROGRAM
# With DECAY_SCREENSHOTS=DIR the compositor's screenshots are kept there.
set -euo pipefail
here=$(dirname "$0")
source "$here/accessibility_bus.sh"
in_private_dbus_session "$0" "$@"
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/x_session.sh"
source "$here/weston_session.sh"
start_x_session 1024x768 --no-window-manager
start_weston_session
start_accessibility_bus
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"
eventually() {  # eventually COMMAND...: true once COMMAND is, within a few seconds
  for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done
  return 1
}

check "the runtime folder is private" 700 "$(stat -c %a "$XDG_RUNTIME_DIR")"

# Where both displays are there, the program takes X11.
"$program" &
both=$!
x_session_pids=("$both" "${x_session_pids[@]}")
# The first start on a fresh machine builds the font cache, which takes a while.
check "X11 is taken when both are there" yes "$(timeout 60 xdotool search --sync --limit 1 \
  --name "$(title_pattern)" >/dev/null 2>&1 && echo yes || echo no)"
kill "$both" && wait "$both" || true

client_log=$weston_scratch/client.log
start_program() {  # on Wayland only, with the client's protocol traffic logged
  # weston gives the pointer to a new window only once the pointer enters it:
  # it waits outside weston's screen.
  xdotool mousemove 1000 700
  env -u DISPLAY WAYLAND_DEBUG=1 "$program" 2>"$client_log" &
  app=$!
  x_session_pids=("$app" "${x_session_pids[@]}")
  atspi wait
  eventually window_shown
}
running() { kill -0 "$app" 2>/dev/null && echo running || echo ended; }
fields() { echo "$(atspi text 0)|$(atspi text 1)|$(atspi text 2)"; }
sent() { grep -c -- "-> xdg_toplevel@[0-9]*\.$1" "$client_log" || true; }
frame_is() { [ "$(window_frame)" = "$1" ]; }
window_shown() { [ -n "$(window_frame)" ]; }
window_hidden() { [ -z "$(window_frame)" ]; }
field_is() { [ "$(atspi text "$1")" = "$2" ]; }
sent_more_than() { [ "$(sent "$1")" -gt "$2" ]; }

# Where weston put the window (it chooses), and the points to click in it.
measure_window() {
  read -r frame_width frame_height frame_x frame_y <<<"$(window_frame | tr 'x+' '  ')"
  # Qt draws the title bar and a border itself: 3 pixels on the left, right
  # and bottom; the client area lies below the title bar.
  border=$(((frame_width - 408) / 2))
  client_x=$((frame_x + border))
  client_y=$((frame_y + frame_height - 153 - border))
  # The title bar's buttons, from the right: close, maximise, minimise.
  title_y=$((frame_y + 15))
  close_x=$((frame_x + frame_width - 17))
  maximise_x=$((frame_x + frame_width - 40))
  minimise_x=$((frame_x + frame_width - 63))
}
start_program
measure_window
click() { xdotool mousemove "$1" "$2" click 1; }

layout=$(atspi layout)
check "client area" 408x153 "$(head -1 <<<"$layout")"
check "window on screen: the client area with Qt's title bar and border" 414x186 \
  "${frame_width}x${frame_height}"
check "opening texts" "100|5730|5730" "$(fields)"
check "fixed size asked of the compositor" "set_min_size(408, 153) set_max_size(408, 153)" \
  "$(grep -o -- '-> xdg_toplevel@[0-9]*\.set_m[a-z]*_size([0-9, ]*)' "$client_log" | head -2 |
     sed 's/.*\.//' | tr '\n' ' ' | sed 's/ $//')"
screenshot opening >/dev/null

click $((client_x + DECAY_COMMAND2_CX)) $((client_y + DECAY_COMMAND2_CY))
eventually field_is 0 50 || true
check "Command2 computes one half-life" 50 "$(atspi text 0)"
click $((client_x + DECAY_COMMAND1_CX)) $((client_y + DECAY_COMMAND1_CY))
eventually field_is 2 5730 || true
check "Command1 computes the elapsed time back" 5730 "$(atspi text 2)"

# weston maximises on its own with Super+Shift+M.
xdotool key super+shift+m
eventually frame_is 800x600+0+0 || true
screenshot maximised >/dev/null
check "running after weston maximised it" running "$(running)"
check "maximised: the window takes weston's size" 800x600+0+0 "$(window_frame)"
check "maximised: the controls keep their size and place" "$(tail -n +2 <<<"$layout")" \
  "$(atspi layout | tail -n +2)"
check "maximised: the fields keep their texts" "50|5730|5730" "$(fields)"
xdotool key super+shift+m
eventually frame_is "${frame_width}x${frame_height}+${frame_x}+${frame_y}" || true
check "restored: the window is its fixed size again" 408x153 "$(atspi layout | sed -n 1p)"
check "restored: fixed size asked again" "set_max_size(408, 153)" \
  "$(grep -o -- '-> xdg_toplevel@[0-9]*\.set_max_size([0-9, ]*)' "$client_log" | tail -1 | sed 's/.*\.//')"

# The title bar's maximise button changes nothing.
maximise_requests=$(sent set_maximized)
click "$maximise_x" "$title_y"
eventually sent_more_than unset_maximized "$(sent unset_maximized)" || true
check "the maximise button's request is withdrawn" $((maximise_requests + 1)) "$(sent unset_maximized)"
eventually frame_is "${frame_width}x${frame_height}+${frame_x}+${frame_y}" || true
screenshot after-maximise-button >/dev/null
check "running after the maximise button" running "$(running)"
check "the maximise button leaves the window as it was" \
  "${frame_width}x${frame_height}+${frame_x}+${frame_y}" "$(window_frame)"
check "the maximise button leaves the fields" "50|5730|5730" "$(fields)"

# A drag on the bottom-right corner resizes nothing.
resizes=$(sent resize)
xdotool mousemove $((frame_x + frame_width - 2)) $((frame_y + frame_height - 2)) mousedown 1
xdotool mousemove $((frame_x + frame_width + 60)) $((frame_y + frame_height + 60))
xdotool mousemove $((frame_x + frame_width + 120)) $((frame_y + frame_height + 120)) mouseup 1
check "the corner drag began a resize" $((resizes + 1)) "$(sent resize)"
eventually frame_is "${frame_width}x${frame_height}+${frame_x}+${frame_y}" || true
screenshot after-edge-drag >/dev/null
check "after an edge drag the window is as it was" \
  "${frame_width}x${frame_height}+${frame_x}+${frame_y}" "$(window_frame)"
check "after an edge drag the client area is 408 x 153" 408x153 "$(atspi layout | sed -n 1p)"

# The close button ends the program at once, with status 0.
click "$close_x" "$title_y"
check_ended "closed" "$app"

# Minimising changes nothing in the fields.
start_program
measure_window
click $((client_x + DECAY_TEXT1_1_CX)) $((client_y + DECAY_TEXT1_1_CY))
xdotool key ctrl+a && xdotool type --delay 5 8
eventually field_is 1 8 || true
click "$minimise_x" "$title_y"
eventually window_hidden || true
check "minimised: the window is off the screen" "" "$(window_frame)"
check "running after the minimise button" running "$(running)"
check "minimised: the fields keep their texts" "100|8|5730" "$(fields)"

end_checks
