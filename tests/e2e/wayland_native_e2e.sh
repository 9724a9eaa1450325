#!/usr/bin/env bash
# The program natively on Wayland under weston, driven as a person would:
# weston runs in a window of a private X server, xdotool clicks and presses
# keys in it, the fields are read back through the accessibility bus, and
# what the program asks of weston is read from libwayland's log of its
# protocol (wayland_client_log.sh). The window's size and the limits it asks
# for, the commands, weston's maximise shortcut, the title bar that the
# program draws itself (weston draws none), drags on the title bar and the
# window's corner, closing, and minimising.
# Usage: wayland_native_e2e.sh PATH-TO-PROGRAM
# With DECAY_SCREENSHOTS=DIR the compositor's screenshots are kept there.
set -euo pipefail
here=$(dirname "$0")
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/desktop_session.sh"
source "$here/../lib/wayland_client_log.sh"
open_session --x 1024x768 --no-window-manager --weston --accessibility
source "$here/weston_program.sh"

client_log=$weston_scratch/client.log
start_program() {  # on Wayland only, with the client's protocol traffic logged
  # weston gives the pointer to a new window only once the pointer enters it:
  # it waits outside weston's screen.
  xdotool mousemove 1000 700
  env -u DISPLAY WAYLAND_DEBUG=1 "$program" 2>"$client_log" &
  app=$!
  watch "the program on Wayland" "$app" "$client_log"
  atspi wait
  require "the window shows on weston" yes "$(yes_if eventually window_shown)"
}
running() { kill -0 "$app" 2>/dev/null && echo running || echo ended; }
requests() { wayland_requests "$client_log" "$1"; }
sent() { wayland_sent "$client_log" "$1"; }
buttons_received() { wayland_buttons "$client_log"; }
limits_in_force() { wayland_limits "$client_log"; }
received_more_than() { [ "$(buttons_received)" -gt "$1" ]; }
frame_is() { [ "$(window_frame)" = "$1" ]; }
window_shown() { [ -n "$(window_frame)" ]; }
window_hidden() { [ -z "$(window_frame)" ]; }
field_is() { [ "$(atspi text "$1")" = "$2" ]; }
sent_more_than() { [ "$(sent "$1")" -gt "$2" ]; }
limits_are() { [ "$(limits_in_force)" = "$1" ]; }

# The program's title bar, in the window's grey above the client area.
title_bar_height=$DECAY_OWN_TITLE_BAR_HEIGHT
# Where weston put the window (it chooses), and the points to click in it.
measure_window() {
  read -r frame_width frame_height frame_x frame_y <<<"$(window_frame | tr 'x+' '  ')"
  # The client area lies below the title bar; any border (none, as the
  # program draws the frame) is as wide on the left, right and bottom.
  border=$(((frame_width - DECAY_CLIENT_WIDTH) / 2))
  client_x=$((frame_x + border))
  client_y=$((frame_y + frame_height - DECAY_CLIENT_HEIGHT - border))
  title_y=$((frame_y + title_bar_height / 2))
  # Where a title bar would have a maximise button: left of minimise.
  maximise_x=$((frame_x + frame_width - 40))
  # The program's buttons, where the accessibility bus places them.
  bar_buttons=$(atspi title-bar)
  local name
  while IFS='|,' read -r name x y width height; do
    case $name in
      最小化) minimise_x=$((frame_x + x + width / 2)) ;;
      閉じる) close_x=$((frame_x + x + width / 2)) ;;
    esac
  done <<<"$bar_buttons"
}
start_program
measure_window
click() { xdotool mousemove "$1" "$2" click 1; }

layout=$(atspi layout)
window_size=${DECAY_CLIENT_WIDTH}x$((DECAY_CLIENT_HEIGHT + title_bar_height))
check "the window: the client area and the title bar above it" "$window_size" \
  "$(head -1 <<<"$layout")"
check "window on screen: the client area and the program's own title bar, no border" \
  "$window_size" "${frame_width}x${frame_height}"
check "the client area lies below the title bar: the amount field's place" \
  "$DECAY_TEXT1_0_X,$((DECAY_TEXT1_0_Y + title_bar_height)),$DECAY_TEXT1_0_WIDTH,$DECAY_TEXT1_0_HEIGHT" \
  "$(awk -F'|' -v name="$DECAY_LABEL1_0_TEXT" '$1 == "text" && $2 == name {print $3}' <<<"$layout")"
check "the title bar's buttons: minimise and close, with no maximise" "最小化 閉じる" \
  "$(cut -d'|' -f1 <<<"$bar_buttons" | xargs)"
check "opening texts" "100|5730|5730" "$(fields)"
fixed_limits="set_min_size(${window_size/x/, }) set_max_size(${window_size/x/, })"
check "fixed size asked of the compositor, title bar included" "$fixed_limits" \
  "$(limits_in_force)"
check "the app id names the desktop file" 'set_app_id("org.decaycalc.DecayCalc")' \
  "$(requests set_app_id | tail -1)"
screenshot opening >/dev/null

click $((client_x + DECAY_COMMAND2_CX)) $((client_y + DECAY_COMMAND2_CY))
eventually field_is 0 50 || true
check "Command2 computes one half-life" 50 "$(atspi text 0)"
click $((client_x + DECAY_COMMAND1_CX)) $((client_y + DECAY_COMMAND1_CY))
eventually field_is 2 5730 || true
check "Command1 computes the elapsed time back" 5730 "$(atspi text 2)"

# weston maximises on its own with Super+Shift+M: the window asks at once to
# be restored, and is its fixed size again within 2 s, with its limits.
# The compositor's configures and the client's requests, with libwayland's
# times in milliseconds.
maximised_configures() { wayland_configures "$client_log" "${weston_output/x/, }"; }
configured_more_than() { [ "$(maximised_configures)" -gt "$1" ]; }
frame="${frame_width}x${frame_height}+${frame_x}+${frame_y}"
for round in 1 2; do
  before=$(maximised_configures)
  unsets=$(sent unset_maximized)
  xdotool key super+shift+m
  eventually configured_more_than "$before" || true
  check "Super+Shift+M ($round): weston maximised the window" $((before + 1)) \
    "$(maximised_configures)"
  check "Super+Shift+M ($round): the window asks to be restored" $((unsets + 1)) \
    "$(sent unset_maximized)"
  maximised_at=$(wayland_configured_at "$client_log" "${weston_output/x/, }")
  eventually limits_are "$fixed_limits" || true
  restored_at=$(wayland_max_size_at "$client_log" "${window_size/x/, }" "$maximised_at")
  check "Super+Shift+M ($round): the fixed size is back within 2 s" yes \
    "$([ -n "$restored_at" ] && [ $((restored_at - maximised_at)) -le 2000 ] && echo yes || echo no)"
  note "maximised at ${maximised_at} ms, fixed size back at ${restored_at:-never} ms"
  eventually frame_is "$frame" || true
  check "Super+Shift+M ($round): the window as it was" "$frame" "$(window_frame)"
  check "Super+Shift+M ($round): the window is its fixed size" "$window_size" \
    "$(atspi layout | sed -n 1p)"
  check "Super+Shift+M ($round): the fixed size is in force" "$fixed_limits" "$(limits_in_force)"
done
screenshot after-maximise-key >/dev/null
check "running after weston's maximise" running "$(running)"
check "after weston's maximise: the fields keep their texts" "50|5730|5730" "$(fields)"

# A click where Qt's title bar had its maximise button, and a double-click on
# the title, only begin a move (the press is the start of a drag); nothing on
# the title bar asks to be maximised. A drag on the window's corner resizes
# nothing: nothing in the window begins a resize. Each again and again.
frame="${frame_width}x${frame_height}+${frame_x}+${frame_y}"
for round in 1 2 3; do
  failed_before=$failures
  moves=$(sent move)
  click "$maximise_x" "$title_y"
  eventually sent_more_than move "$moves" || true
  check "round $round: a click where Qt had its maximise button begins a move" \
    $((moves + 1)) "$(sent move)"
  moves=$(sent move)
  xdotool mousemove $((frame_x + frame_width / 3)) "$title_y" click --repeat 2 --delay 80 1
  eventually sent_more_than move "$moves" || true
  check "round $round: a double-click on the title begins a move" yes \
    "$(yes_if sent_more_than move "$moves")"
  check "round $round: nothing on the title bar asks to maximise" 0 "$(sent set_maximized)"
  eventually frame_is "$frame" || true
  check "round $round: the title bar leaves the window as it was" "$frame" "$(window_frame)"
  received=$(buttons_received)
  resizes=$(sent resize)
  xdotool mousemove $((frame_x + frame_width - 2)) $((frame_y + frame_height - 2)) mousedown 1
  xdotool mousemove $((frame_x + frame_width + 60)) $((frame_y + frame_height + 60))
  xdotool mousemove $((frame_x + frame_width + 120)) $((frame_y + frame_height + 120)) mouseup 1
  eventually received_more_than $((received + 1)) || true
  check "round $round: the corner drag reached the window" $((received + 2)) "$(buttons_received)"
  check "round $round: the corner drag asks for no resize" "$resizes" "$(sent resize)"
  check "round $round: after the corner drag the window is as it was" "$frame" "$(window_frame)"
  check "round $round: after the corner drag the window is its fixed size" "$window_size" \
    "$(atspi layout | sed -n 1p)"
  [ "$failures" -eq "$failed_before" ] || break
done
screenshot after-edge-drag >/dev/null
check "running after the title bar and the drags" running "$(running)"
check "the title bar and the drags leave the fields" "50|5730|5730" "$(fields)"

# Dragging the title bar moves the window.
xdotool mousemove $((frame_x + frame_width / 2)) "$title_y" mousedown 1
xdotool mousemove $((frame_x + frame_width / 2 + 40)) $((title_y + 30))
xdotool mousemove $((frame_x + frame_width / 2 + 80)) $((title_y + 60)) mouseup 1
moved="${frame_width}x${frame_height}+$((frame_x + 80))+$((frame_y + 60))"
eventually frame_is "$moved" || true
check "dragging the title bar moves the window" "$moved" "$(window_frame)"
measure_window

# Apart from libwayland's log of the protocol, whose lines begin with their
# time in brackets, the program says nothing: in particular not that the
# fixed size could not be lifted in time for weston's maximise (on a Qt whose
# Wayland plugin the program does not know, or where that stopped working).
check "the program says nothing on stderr" "" "$(grep -v '^\[' "$client_log" || true)"

# The title bar's close button ends the program at once, with status 0.
unwatch "$app"
click "$close_x" "$title_y"
check_ended "closed" "$app"

# Minimising changes nothing in the fields.
start_program
measure_window
click $((client_x + DECAY_TEXT1_1_CX)) $((client_y + DECAY_TEXT1_1_CY))
xdotool key ctrl+a && xdotool type --delay 5 8
eventually field_is 1 8 || true
check "typed into the half-life field" 8 "$(atspi text 1)"
minimised=$(sent set_minimized)
click "$minimise_x" "$title_y"
eventually window_hidden || true
check "the minimise button asks to be minimised" $((minimised + 1)) "$(sent set_minimized)"
check "minimised: the window is off the screen" "" "$(window_frame)"
check "running after the minimise button" running "$(running)"
check "minimised: the fields keep their texts" "100|8|5730" "$(fields)"

end_checks
