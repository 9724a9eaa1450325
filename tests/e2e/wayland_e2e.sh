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
# eventually COMMAND...: true once COMMAND is, within 60 seconds (each try of
# a screenshot takes a while on a busy machine with two cores).
eventually() { wait_until 60 "$@"; }

check "the runtime folder is private" 700 "$(stat -c %a "$XDG_RUNTIME_DIR")"

# Where both displays are there and the compositor leaves the frame to the
# program (as weston does), the program takes X11.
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
# The client's requests on its window, as libwayland logs them: "@" before the
# object's number up to libwayland 1.22, "#" from 1.23 on.
requests() { grep -o -- "-> xdg_toplevel[@#][0-9]*\.$1[^)]*)" "$client_log" | sed 's/^[^.]*\.//'; }
sent() { requests "$1" | grep -c . || true; }
frame_is() { [ "$(window_frame)" = "$1" ]; }
window_shown() { [ -n "$(window_frame)" ]; }
window_hidden() { [ -z "$(window_frame)" ]; }
field_is() { [ "$(atspi text "$1")" = "$2" ]; }
sent_more_than() { [ "$(sent "$1")" -gt "$2" ]; }
# The size limits the compositor holds: xdg_toplevel's set_min_size and
# set_max_size take effect with the window surface's next commit, so a limit
# sent after the last commit is not in force yet.
limits_in_force() {
  awk '
    /-> xdg_wm_base[@#][0-9]*\.get_xdg_surface\(/ {
      match($0, /wl_surface[@#][0-9]+/); surface = substr($0, RSTART + 11, RLENGTH - 11) }
    /-> xdg_toplevel[@#][0-9]*\.set_m(in|ax)_size\(/ {
      match($0, /set_m(in|ax)_size\([0-9, ]*\)/); pending[substr($0, RSTART, 12)] = substr($0, RSTART, RLENGTH) }
    /-> wl_surface[@#][0-9]*\.commit\(\)/ {
      match($0, /wl_surface[@#][0-9]+/)
      if (substr($0, RSTART + 11, RLENGTH - 11) == surface) {
        for (k in pending) held[k] = pending[k]; split("", pending) } }
    END { print held["set_min_size"] " " held["set_max_size"] }' "$client_log"
}
limits_are() { [ "$(limits_in_force)" = "$1" ]; }
resize_ended() {  # the compositor has answered the last resize request
  # weston ends a resize grab with a configure that has no resizing state:
  # after the last resize request, a configure of the activated state alone.
  awk '/-> xdg_toplevel[@#][0-9]*\.resize\(/ { seen = 1; ended = 0 }
       seen && /xdg_toplevel[@#][0-9]*\.configure\([0-9]*, [0-9]*, array\[4\]\)/ { ended = 1 }
       END { exit !ended }' "$client_log"
}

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
# Qt 6.4 asks for the client area's size, Qt 6.8 for the whole frame's (its
# title bar included, after first asking for the client area's).
limits=$(limits_in_force)
fixed="$frame_width, $frame_height"
[ "$limits" = "set_min_size(408, 153) set_max_size(408, 153)" ] && fixed="408, 153"
fixed_limits="set_min_size($fixed) set_max_size($fixed)"
check "fixed size asked of the compositor, as the client area or the whole frame" \
  "$fixed_limits" "$limits"
check "the app id names the desktop file" 'set_app_id("org.decaycalc.DecayCalc")' \
  "$(requests set_app_id | tail -1)"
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
eventually limits_are "$fixed_limits" || true
check "restored: the fixed size is in force again" "$fixed_limits" "$(limits_in_force)"

# The title bar's maximise button changes nothing, and a drag on the window's
# corner resizes nothing after it; both again and again, since the fixed size
# must be in force again before the drag begins.
frame="${frame_width}x${frame_height}+${frame_x}+${frame_y}"
for round in 1 2 3; do
  failed_before=$failures
  withdrawn=$(sent unset_maximized)
  click "$maximise_x" "$title_y"
  eventually sent_more_than unset_maximized "$withdrawn" || true
  check "round $round: the maximise button's request is withdrawn" $((withdrawn + 1)) \
    "$(sent unset_maximized)"
  eventually frame_is "$frame" || true
  check "round $round: the maximise button leaves the window as it was" "$frame" "$(window_frame)"
  eventually limits_are "$fixed_limits" || true
  check "round $round: after the maximise button the fixed size is in force" "$fixed_limits" \
    "$(limits_in_force)"
  resizes=$(sent resize)
  xdotool mousemove $((frame_x + frame_width - 2)) $((frame_y + frame_height - 2)) mousedown 1
  xdotool mousemove $((frame_x + frame_width + 60)) $((frame_y + frame_height + 60))
  xdotool mousemove $((frame_x + frame_width + 120)) $((frame_y + frame_height + 120)) mouseup 1
  eventually sent_more_than resize "$resizes" || true
  check "round $round: the corner drag began a resize" $((resizes + 1)) "$(sent resize)"
  eventually resize_ended || true
  check "round $round: weston ended the resize" yes "$(yes_if resize_ended)"
  eventually frame_is "$frame" || true
  check "round $round: after the corner drag the window is as it was" "$frame" "$(window_frame)"
  check "round $round: after the corner drag the client area is 408 x 153" 408x153 \
    "$(atspi layout | sed -n 1p)"
  [ "$failures" -eq "$failed_before" ] || break
done
screenshot after-edge-drag >/dev/null
check "running after the maximise button and the drags" running "$(running)"
check "the maximise button and the drags leave the fields" "50|5730|5730" "$(fields)"

# Apart from libwayland's log of the protocol, whose lines begin with their
# time in brackets, the program says nothing: in particular not that the
# fixed size could not be lifted in time for weston's maximise (on a Qt whose
# Wayland plugin the program does not know, or where that stopped working).
check "the program says nothing on stderr" "" "$(grep -v '^\[' "$client_log" || true)"

# The close button ends the program at once, with status 0.
click "$close_x" "$title_y"
check_ended "closed" "$app"

# Minimising changes nothing in the fields.
start_program
measure_window
click $((client_x + DECAY_TEXT1_1_CX)) $((client_y + DECAY_TEXT1_1_CY))
xdotool key ctrl+a && xdotool type --delay 5 8
eventually field_is 1 8 || true
check "typed into the half-life field" 8 "$(atspi text 1)"
click "$minimise_x" "$title_y"
eventually window_hidden || true
check "minimised: the window is off the screen" "" "$(window_frame)"
check "running after the minimise button" running "$(running)"
check "minimised: the fields keep their texts" "100|8|5730" "$(fields)"

end_checks
