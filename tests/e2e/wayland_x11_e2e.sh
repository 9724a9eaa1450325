#!/usr/bin/env bash
# The program under weston on its default path, X11 through weston's
# Xwayland, driven as a person would: weston runs on a private X server,
# xdotool clicks and presses keys in weston's window, and the fields are read
# back through the accessibility bus. The window is kept at its fixed size
# against a double-click on weston's title, weston's maximise shortcut and an
# EWMH maximise.
# Usage: wayland_x11_e2e.sh PATH-TO-PROGRAM
# With DECAY_SCREENSHOTS=DIR the compositor's screenshots are kept there.
set -euo pipefail
here=$(dirname "$0")
# xdotool matches the Japanese title only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/desktop_session.sh"
open_session --x 1024x768 --no-window-manager --weston-xwayland --accessibility
source "$here/weston_program.sh"

check "the runtime folder is private" 700 "$(stat -c %a "$XDG_RUNTIME_DIR")"

# Where both displays are there and the compositor leaves the frame to the
# program (as weston does), the program takes X11: weston's Xwayland, as in a
# weston session. weston's X11 window manager ignores the size hints and
# resizes the window on Super+Shift+M and on a double-click on its title,
# with no _NET_WM_STATE; the program asks for its fixed size again.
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
  note "resized to another size, as the window was told: $(resized_to_another) times so far"
  check "$1: the window at its fixed size" "${x_fixed%%+*}" "${watched%% *}"
  check "$1: any other size lasts less than 2 s" yes \
    "$([ "${watched##* }" -lt 2000 ] && echo yes || echo no)"
  note "seen at another size for ${watched##* } ms at most"
}
DISPLAY=$weston_x_display "$program" 2>"$weston_scratch/x11.log" &
app=$!
watch "the program on X11" "$app" "$weston_scratch/x11.log"
# The first start on a fresh machine builds the font cache, which takes a while.
x_window=$(xw timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)" 2>/dev/null ||
  true)
require "X11 (weston's Xwayland) is taken when both are there" yes \
  "$([ -n "$x_window" ] && echo yes || echo no)"
atspi wait
# The window manager's resizes, as the window is told of them: the sign that
# each action below reached it.
xw xev -id "$x_window" -event structure >"$weston_scratch/x11-events.log" 2>&1 &
track xev $!
resized_to_another() { grep -A2 'ConfigureNotify' "$weston_scratch/x11-events.log" |
  grep -o 'width [0-9]*, height [0-9]*' | grep -vc "width $DECAY_CLIENT_WIDTH, height $DECAY_CLIENT_HEIGHT" || true; }
x_fixed=$(x_geometry)
check "X11: the window at its fixed size" "$size" "${x_fixed%%+*}"
read -r _ _ x_left x_top <<<"$(tr 'x+' '  ' <<<"$x_fixed")"
check "X11: the window opens at its place, weston's frame around it" yes \
  "$([ "$x_left" -ge "$DECAY_OPENING_X" ] && [ "$x_top" -ge "$DECAY_OPENING_Y" ] && echo yes || echo no)"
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
note "weston resized the window on a double-click on its title: $double_click_resized"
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
  note "weston resized the window on the EWMH maximise: $ewmh_resized"
fi
check "X11, after a maximise through EWMH: no maximised state" "" \
  "$(xw xprop -id "$x_window" _NET_WM_STATE | grep -o '_NET_WM_STATE_MAXIMIZED_[A-Z]*' || true)"
check "X11: running after weston's maximise and double-click" running \
  "$(kill -0 "$app" 2>/dev/null && echo running || echo ended)"
check "X11: the fields keep their texts" "100|5730|5730" "$(fields)"
check "X11: the program says nothing on stderr" "" "$(cat "$weston_scratch/x11.log")"
# Closing is checked on the native path (wayland_native_e2e.sh).

end_checks
