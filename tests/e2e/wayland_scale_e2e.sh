#!/usr/bin/env bash
# The program under weston at output scale 2, with weston's Xwayland: an X11
# window is drawn there at scale 1 and weston scales it up. Started with both
# displays and no QT_QPA_PLATFORM, the program takes native Wayland, and its
# text is drawn at the output's scale: the share of mid-tone pixels over a
# caption (mid_tones.awk) is that of sharp text. The same window forced onto
# X11 shows that the share tells the two apart; a compositor that never
# answers leaves the program on X11.
# Usage: wayland_scale_e2e.sh PATH-TO-PROGRAM
# With DECAY_SCREENSHOTS=DIR the compositor's screenshots are kept there.
set -euo pipefail
here=$(dirname "$0")
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/desktop_session.sh"
source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"
scale=2
# weston's window on the X server is its 800x600 output at twice the size.
open_session --x 1700x1300 --no-window-manager --weston-xwayland --weston-scale "$scale"
unset QT_QPA_PLATFORM
# The caption's text at the output's scale: 0.54 here; scaled up by weston,
# 1.00 (docs/design-notes.md).
sharp_below=0.70

client_log=$weston_scratch/client.log
# start_program SHOT [VARIABLE=VALUE...]: the program on both displays, with
# its Wayland protocol traffic logged; SHOT names the screenshots kept.
start_program() {
  shot=$1
  shift
  # The pointer waits outside weston's screen, off the window.
  xdotool mousemove 1690 1290
  env DISPLAY="$weston_x_display" WAYLAND_DEBUG=1 "$@" "$program" 2>"$client_log" &
  app=$!
  watch "the program" "$app" "$client_log"
}
# stop_program WHAT: ends it, and waits for weston to take its window away.
no_window() { [ -z "$(window_frame)" ]; }
stop_program() {
  unwatch "$app"
  stop_process "$app"
  require "$1: the window is gone" yes "$(yes_if wait_until 60 no_window)"
}

# The window's client area on the screen, in the screen's pixels: the frame
# that weston shows holds it at its bottom, with any border as wide on each
# side. Sets frame, client_x and client_y.
measure_window() {
  frame=$(window_frame)
  local width height x y border
  read -r width height x y <<<"$(tr 'x+' '  ' <<<"$frame")"
  border=$(((width - DECAY_CLIENT_WIDTH * scale) / 2))
  client_x=$((x + border))
  client_y=$((y + height - DECAY_CLIENT_HEIGHT * scale - border))
}
# caption_share: the mid-tone share over the top caption's box; "none" until
# its text is drawn.
caption_share() {
  measure_window
  [ -n "$frame" ] || { echo none; return 0; }
  local box
  box=$((DECAY_LABEL1_0_WIDTH * scale))x$((DECAY_LABEL1_0_HEIGHT * scale))
  box+=+$((client_x + DECAY_LABEL1_0_X * scale))+$((client_y + DECAY_LABEL1_0_Y * scale))
  /usr/bin/convert "$(screenshot "$shot")" -crop "$box" +repage -colorspace Gray -depth 8 txt:- |
    awk -f "$here/../lib/mid_tones.awk"
}
# wait_drawn: drawn is yes once the caption is drawn, and share its share.
caption_drawn() { share=$(caption_share); [ "$share" != none ]; }
wait_drawn() { drawn=no; if wait_until 60 caption_drawn; then drawn=yes; fi; }
sharp() { awk -v share="$1" -v limit="$sharp_below" 'BEGIN { exit !(share < limit) }'; }

start_program native-at-scale-2
wait_drawn
require "the window shows on weston" yes "$drawn"
measure_window
check "both displays, no QT_QPA_PLATFORM: native Wayland (an xdg_toplevel)" yes \
  "$(yes_if grep -q 'get_toplevel' "$client_log")"
check "the window on screen: its client area and own title bar at scale $scale" \
  "$((DECAY_CLIENT_WIDTH * scale))x$(((DECAY_CLIENT_HEIGHT + DECAY_OWN_TITLE_BAR_HEIGHT) * scale))" \
  "${frame%%+*}"
note "the top caption's mid-tone share on native Wayland: $share"
check "the caption's text is drawn at the output's scale (share below $sharp_below)" yes \
  "$(yes_if sharp "$share")"
stop_program "native Wayland"

# The measure's own check: X11, which weston scales up, reads as not sharp.
start_program x11-at-scale-2 QT_QPA_PLATFORM=xcb
wait_drawn
require "the window shows on weston's Xwayland" yes "$drawn"
note "the top caption's mid-tone share on X11, scaled up by weston: $share"
check "forced onto X11, the caption is scaled up (share not below $sharp_below)" no \
  "$(yes_if sharp "$share")"
stop_program X11

# A compositor that never answers: the wait for the scale is bounded, and the
# program opens on X11 as it would without the scale, saying nothing.
silent=$XDG_RUNTIME_DIR/silent-compositor
python3 -c 'import socket, sys, time
listening = socket.socket(socket.AF_UNIX)
listening.bind(sys.argv[1])
listening.listen()
time.sleep(1000)' "$silent" &
watch "the silent compositor" $!
wait_until 10 test -S "$silent"
start_program silent-compositor WAYLAND_DISPLAY="$silent" WAYLAND_DEBUG=
wait_drawn
require "a silent compositor: the window shows" yes "$drawn"
on_x11() { DISPLAY=$weston_x_display xdotool search --name "$(title_pattern)" >/dev/null; }
check "a silent compositor: the window is on X11" yes "$(yes_if on_x11)"
stop_program "a silent compositor"
check "a silent compositor: nothing said" "" "$(cat "$client_log")"
end_checks
