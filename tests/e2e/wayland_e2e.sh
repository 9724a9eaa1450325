#!/usr/bin/env bash
# Drives the program under weston as a person would: weston runs on a
# private X server with its Xwayland, xdotool clicks and types into weston's
# window, and the fields are read back through the accessibility bus. On the
# default path (X11, weston's Xwayland): the window kept at its fixed size
# against weston's maximise shortcut, a double-click on weston's title and an
# EWMH maximise. Natively: the window's size, the commands, weston's maximise
# shortcut, the title bar that the program draws itself (weston draws none), a
# drag on the window's edge, and closing.
# Usage: wayland_e2e.sh PATH-TO-PROGRAM
# With DECAY_SCREENSHOTS=DIR the compositor's screenshots are kept there.
set -euo pipefail
here=$(dirname "$0")
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/desktop_session.sh"
open_session --x 1024x768 --no-window-manager --weston-xwayland --accessibility
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"
# eventually COMMAND...: true once COMMAND is, within 60 seconds (each try of
# a screenshot takes a while on a busy machine with two cores).
eventually() { wait_until 60 "$@"; }

check "the runtime folder is private" 700 "$(stat -c %a "$XDG_RUNTIME_DIR")"

# Where both displays are there and the compositor leaves the frame to the
# program (as weston does), the program takes X11: weston's Xwayland, as in a
# weston session. weston's X11 window manager ignores the size hints and
# resizes the window on Super+Shift+M and on a double-click on its title,
# with no _NET_WM_STATE; the program asks for its fixed size again.
fields() { echo "$(atspi text 0)|$(atspi text 1)|$(atspi text 2)"; }
xw() { DISPLAY=$weston_x_display "$@"; }
x_geometry() {  # the window on weston's X display: WIDTHxHEIGHT+X+Y
  xw xwininfo -id "$x_window" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} / Width:/ {w = $2} / Height:/ {h = $2}
    END {print w "x" h "+" x "+" y}'
}
# watch_x_geometry: the window is watched for 2 s, and for 2 s more after
# each time it is seen at another size than its fixed one (10 s at most,
# for a window manager that is slow to act on a busy machine); prints the
# size at the end, then the longest time in ms it was seen at another. The
# place is the window manager's: weston moves a window it maximises to the
# top left, and the window keeps that place once it has its size back.
watch_x_geometry() {
  local now geometry away=0 longest=0
  local start=$(($(date +%s%N) / 1000000))
  local end=$((start + 2000))
  while now=$(($(date +%s%N) / 1000000)); [ "$now" -lt "$end" ]; do
    geometry=$(x_geometry)
    geometry=${geometry%%+*}
    if [ "$geometry" != "${x_fixed%%+*}" ]; then
      [ "$away" -gt 0 ] || away=$now
      [ $((now - away)) -le "$longest" ] || longest=$((now - away))
      end=$((now + 2000 < start + 10000 ? now + 2000 : start + 10000))
    else
      away=0
    fi
    sleep 0.02
  done
  echo "$geometry $longest"
}
# check_x_fixed WHAT: after watch_x_geometry, the window is at its fixed size,
# and was never seen at another for 2 s or more; how long is printed.
check_x_fixed() {
  local watched
  watched=$(watch_x_geometry)
  echo "  resized to another size, as the window was told: $(resized_to_another) times so far"
  check "$1: the window at its fixed size" "${x_fixed%%+*}" "${watched%% *}"
  check "$1: any other size lasts less than 2 s" yes \
    "$([ "${watched##* }" -lt 2000 ] && echo yes || echo no)"
  echo "  seen at another size for ${watched##* } ms at most"
}
DISPLAY=$weston_x_display "$program" 2>"$weston_scratch/x11.log" &
app=$!
watch "the program on X11" "$app" "$weston_scratch/x11.log"
# The first start on a fresh machine builds the font cache, which takes a while.
x_window=$(xw timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)" 2>/dev/null ||
  true)
check "X11 (weston's Xwayland) is taken when both are there" yes \
  "$([ -n "$x_window" ] && echo yes || echo no)"
atspi wait
# The window manager's resizes, as the window is told of them: the sign that
# each action below reached it.
xw xev -id "$x_window" -event structure >"$weston_scratch/x11-events.log" 2>&1 &
track xev $!
resizes_told() { grep -c 'ConfigureNotify' "$weston_scratch/x11-events.log" || true; }
resized_to_another() { grep -A2 'ConfigureNotify' "$weston_scratch/x11-events.log" |
  grep -o 'width [0-9]*, height [0-9]*' | grep -vc 'width 408, height 153' || true; }
x_fixed=$(x_geometry)
check "X11: the window at its fixed size" 408x153 "${x_fixed%%+*}"
read -r _ _ x_left x_top <<<"$(tr 'x+' '  ' <<<"$x_fixed")"
check "X11: the window opens at its place, weston's frame around it" yes \
  "$([ "$x_left" -ge 76 ] && [ "$x_top" -ge 101 ] && echo yes || echo no)"
# The keys go to weston, which gives them to the window it has activated.
xdotool mousemove $((x_left + 200)) $((x_top + 140))
# A double-click on weston's title first, from a fresh start, as a user
# might; weston 10 does not always act on it, so whether it resized the
# window is only told.
told=$(resized_to_another)
for round in 1 2; do
  xdotool mousemove $((x_left + 150)) $((x_top - 12)) click --repeat 2 --delay 80 1
  check_x_fixed "X11, a double-click on weston's title ($round)"
done
double_click_resized=$([ "$(resized_to_another)" -gt "$told" ] && echo yes || echo no)
echo "  weston resized the window on a double-click on its title: $double_click_resized"
screenshot x11-after-double-click >/dev/null
for round in 1 2; do
  told=$(resized_to_another)
  xdotool key super+shift+m
  check_x_fixed "X11, Super+Shift+M ($round)"
  check "X11, Super+Shift+M ($round): weston resized the window" yes \
    "$([ "$(resized_to_another)" -gt "$told" ] && echo yes || echo no)"
done
screenshot x11-after-maximise-key >/dev/null
told=$(resized_to_another)
xw wmctrl -i -r "$x_window" -b add,maximized_vert,maximized_horz
check_x_fixed "X11, a maximise through EWMH"
# Where weston acted on a double-click, it may count the window as maximised
# still, and then does nothing on this request: that is only told.
ewmh_resized=$([ "$(resized_to_another)" -gt "$told" ] && echo yes || echo no)
if [ "$double_click_resized" = no ]; then
  check "X11, a maximise through EWMH: weston resized the window" yes "$ewmh_resized"
else
  echo "  weston resized the window on the EWMH maximise: $ewmh_resized"
fi
check "X11, after a maximise through EWMH: no maximised state" "" \
  "$(xw xprop -id "$x_window" _NET_WM_STATE | grep -o '_NET_WM_STATE_MAXIMIZED_[A-Z]*' || true)"
check "X11: running after weston's maximise and double-click" running \
  "$(kill -0 "$app" 2>/dev/null && echo running || echo ended)"
check "X11: the fields keep their texts" "100|5730|5730" "$(fields)"
check "X11: the program says nothing on stderr" "" "$(cat "$weston_scratch/x11.log")"
# Closing is checked on the native path below, which begins once weston shows
# no window.
unwatch "$app"
kill "$app" && wait "$app" 2>/dev/null || true
no_window_shown() { [ -z "$(window_frame)" ]; }
check "X11: the window is gone" yes "$(yes_if wait_until 60 no_window_shown)"

client_log=$weston_scratch/client.log
start_program() {  # on Wayland only, with the client's protocol traffic logged
  # weston gives the pointer to a new window only once the pointer enters it:
  # it waits outside weston's screen.
  xdotool mousemove 1000 700
  env -u DISPLAY WAYLAND_DEBUG=1 "$program" 2>"$client_log" &
  app=$!
  watch "the program on Wayland" "$app" "$client_log"
  atspi wait
  eventually window_shown
}
running() { kill -0 "$app" 2>/dev/null && echo running || echo ended; }
# The client's requests on its window, as libwayland logs them: "@" before the
# object's number up to libwayland 1.22, "#" from 1.23 on.
requests() { grep -o -- "-> xdg_toplevel[@#][0-9]*\.$1[^)]*)" "$client_log" | sed 's/^[^.]*\.//'; }
sent() { requests "$1" | grep -c . || true; }
# The pointer's button presses and releases that reached the client.
buttons_received() { grep -c "wl_pointer[@#][0-9]*\.button(" "$client_log" || true; }
received_more_than() { [ "$(buttons_received)" -gt "$1" ]; }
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

# The program's title bar, in the window's grey above the client area.
title_bar_height=24
# Where weston put the window (it chooses), and the points to click in it.
measure_window() {
  read -r frame_width frame_height frame_x frame_y <<<"$(window_frame | tr 'x+' '  ')"
  # The client area lies below the title bar, and a frame that Qt drew
  # itself (as it did before the program drew its own) had a border of 3
  # pixels on the left, right and bottom.
  border=$(((frame_width - 408) / 2))
  client_x=$((frame_x + border))
  client_y=$((frame_y + frame_height - 153 - border))
  title_y=$((frame_y + title_bar_height / 2))
  # Where Qt's own title bar had its maximise button.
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
window_size=408x$((153 + title_bar_height))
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
configured_at() {  # the time of the last configure of SIZE ("800, 600")
  grep -- "xdg_toplevel[@#][0-9]*\.configure($1," "$client_log" | tail -1 | tr -d '[]' |
    awk '{print int($1)}'
}
limits_back_at() {  # the time of the first set_max_size of the fixed size after TIME
  grep -- "-> xdg_toplevel[@#][0-9]*\.set_max_size(${window_size/x/, })" "$client_log" |
    tr -d '[]' | awk -v after="$1" 'int($1) >= after {print int($1); exit}'
}
maximised_configures() { grep -c -- "xdg_toplevel[@#][0-9]*\.configure(${weston_output/x/, }," "$client_log" || true; }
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
  maximised_at=$(configured_at "${weston_output/x/, }")
  eventually limits_are "$fixed_limits" || true
  restored_at=$(limits_back_at "$maximised_at")
  check "Super+Shift+M ($round): the fixed size is back within 2 s" yes \
    "$([ -n "$restored_at" ] && [ $((restored_at - maximised_at)) -le 2000 ] && echo yes || echo no)"
  echo "  maximised at ${maximised_at} ms, fixed size back at ${restored_at:-never} ms"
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
