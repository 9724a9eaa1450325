#!/usr/bin/env bash
# Drives the Windows program under Wine as a person would, on the tests'
# session (tests/wine/wine_session.sh): reads the frame from the X server,
# types and pastes into the fields, presses the keys and buttons, reads the
# answers back through the clipboard, minimises, restores and closes it,
# starts it again as `start /max` does, and leaves a screenshot in the build
# folder. Where a check says that something did not happen, it first waits
# for a sign that the program has handled what came before.
# Usage: window_e2e_wine.sh WINE-RUN DECAY-CALC.EXE DPI STATE-DIR
# (DECAY_WINE_DPI=DPI in the environment picks the Wine prefix, DECAY_FORM1
# names the description exported at that DPI: form1_export shell DPI.)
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

source "$here/wine_watch.sh"
watch_wine_session "$state_dir" "$dpi"
source "$here/../lib/checks.sh"
source "$here/../lib/clipboard.sh"
# The window's description and the failure texts, as the build exported
# them, with the places in pixels at this DPI.
source "$here/../lib/form1.sh"
[ "$DECAY_DPI" = "$dpi" ] || { echo "DECAY_FORM1 describes $DECAY_DPI dpi, not $dpi" >&2; exit 1; }
source "$here/../lib/window_checks.sh"
# Two clicks on one spot in quick succession are a double click, which does
# not focus an edit: each click lands a few pixels beside the last.
click_nudge=8
type_delay=20

# The window of a start, once it is mapped; its X id.
find_window() {
  if ! timeout 60 xdotool search --sync --limit 1 --name "${DECAY_TITLE%%「*}"; then
    echo "FAIL: no window appeared; the X server holds:" >&2
    xwininfo -root -tree | grep -v 'has no name' >&2 || true
    return 1
  fi
}
# Activates the window and waits until the X input focus is in it. After a
# restore, Wine 10 under openbox leaves the input focus on openbox's own
# window, where no key reaches the program: the focus is then given to the
# window without a click, so that the program alone decides which of its
# controls receives the keys.
focus_window() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  wait_until 10 focus_in_window || echo "the X input focus never came to the window" >&2
}
focus_in_window() {
  window_has_focus "$window" && return 0
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  return 1
}
net_wm_state() { xprop -id "$window" _NET_WM_STATE; }

# What a screen reader is told: Wine 10's UiaRaiseNotificationEvent is a stub
# that logs each notification's text on its "fixme" channel; Wine 8 has none.
wine_log=$(session_scratch)/wine.log
wine_dlls=$(dirname "$(find /usr/lib -path '*/x86_64-windows/uiautomationcore.dll' | head -1)")
# A text as Wine logs it: \XXXX for each character beyond ASCII.
wine_text() {
  /usr/bin/python3 -c 'import sys; print("".join(c if " " <= c <= "~" else "\\%04x" % ord(c) for c in sys.argv[1]))' "$1"
}

DECAY_WINEDEBUG=-all,fixme+uiautomation "$wine_run" "$program" 2>"$wine_log" &
app=$!
watch "the program" "$app" "$wine_log"
window=$(find_window) || exit 1
focus_window

# The whole text of the top field starts selected: typing replaces it.
xdotool type --delay 20 25
check "typing at start replaces the top field's text" 25 "$(copy_focused)"

check "title" "$DECAY_TITLE" \
  "$(xprop -id "$window" _NET_WM_NAME | sed -n 's/.* = "\(.*\)"$/\1/p')"
# xwininfo reads the client area of a Wine window as it is; xdotool's and
# wmctrl's geometry include or misplace the frame.
client_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
client_origin() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'
}
size="${DECAY_CLIENT_WIDTH}x$DECAY_CLIENT_HEIGHT"
origin=$(client_origin)
check "client area" "$size" "$(client_size)"
check_fixed_size
icons=$(xprop -id "$window" -notype _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
# Windows' small and large icons, 16 and 32 pixels at 96 dpi, grow with the DPI.
icon() { local side=$(($1 * dpi / 96)); echo "Icon ($side x $side)"; }
check "icon in both sizes" "$(icon 16) $(icon 32) " "$icons"

# Clicks, keys and pastes reach the program in the order they are made, and
# each read of a field waits for the copy that comes after all of them.
paste_field() {
  printf "%s" "$2" | xclip -selection clipboard -i >/dev/null 2>&1
  click_at "$field_x" "${field_y[$1]}"
  xdotool key --clearmodifiers ctrl+a ctrl+v
}
key() { xdotool key --clearmodifiers "$@"; }

check "half-life at start" "$DECAY_TEXT1_1_TEXT" "$(read_field 1)"
check "elapsed time at start" "$DECAY_TEXT1_2_TEXT" "$(read_field 2)"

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

# Enter and Escape in a field run nothing and close nothing. A 7 typed after
# them in each field is the sign that they were handled: had Enter in the
# top field run Command1, the elapsed time would read 57307.
set_field 0 50
for field in 0 1 2; do
  click_at "$field_x" "${field_y[$field]}"
  key End Return Escape
  xdotool type 7
done
check "amount after Enter and Escape" 507 "$(read_field 0)"
check "half-life after Enter and Escape" 57307 "$(read_field 1)"
check "elapsed time after Enter and Escape" 114607 "$(read_field 2)"
set_field 1 5730
set_field 2 11460

# The buttons. The first result, 11460 in the elapsed time, is told to a
# screen reader where this Wine can.
check_commands
if grep -q -a UiaRaiseNotificationEvent "$wine_dlls/uiautomationcore.dll" 2>/dev/null; then
  notification="L\"$(wine_text "$DECAY_LABEL1_2_TEXT 11460")\", L\"decay-calc.result\""
  check_soon "the result announced with its label as a UI Automation notification" yes \
    yes_if grep -q -a -F "$notification" "$wine_log"
else
  echo "skipped: this Wine has no UI Automation notification (the gtests check the live region)"
fi

# Full-width text from a Japanese input method, pasted.
paste_field 0 '１２．５'
set_field 1 8
command1
check "full-width amount read" 24 "$(read_field 2)"
check "full-width amount kept" '１２．５' "$(read_field 0)"

mkdir -p screenshots
import -window root -crop "$((DECAY_CLIENT_WIDTH + 200))x$((DECAY_CLIENT_HEIGHT + 200))+0+0" "screenshots/window-${dpi}dpi.png" \
  2>/dev/null || true

# A maximise request leaves the size as it is. The window manager handles
# requests in order: once the one sent after it (one more desktop, which Wine
# has no part in) shows, the maximise has been handled too, and the field
# read after that has passed through the program after whatever the window
# manager did to the window.
desktops() { xprop -root _NET_NUMBER_OF_DESKTOPS | sed -n 's/.* = //p'; }
desktops_before=$(desktops)
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wmctrl -n $((desktops_before + 1))
check_soon "the window manager handled the requests" $((desktops_before + 1)) desktops
wmctrl -n "$desktops_before"
check "a field read after asking to maximise" '１２．５' "$(read_field 0)"
check "client area after asking to maximise" "$size" "$(client_size)"
check "not maximised" no "$(yes_if grep -q MAXIMIZED <<<"$(net_wm_state)")"

# Minimising and restoring changes nothing in the fields and keeps the focus.
set_field 1 8
set_field 2 3
click_at "$field_x" "${field_y[2]}"
key Tab Tab  # Command2
xdotool windowminimize "$window"
check_soon "minimised" Iconic window_state "$window"
focus_window
check_soon "restored" Normal window_state "$window"
key Return  # Command2, if it kept the focus
check "focus kept over minimise and restore" 77.11054 "$(read_field 0)"
check "elapsed time after minimise and restore" 3 "$(read_field 2)"

# Closing the window ends the program at once, with status 0.
close_and_wait() {  # close_and_wait WHAT
  unwatch "$app"
  wmctrl -i -c "$window"
  check_ended "$1: closed" "$app"
}
close_and_wait "normal start"

# A start asking for a maximised window (start /max, a shortcut set to
# maximised) gets the normal window, where the normal start put it.
# Wine 8.0's start fails now and then on a busy machine before the program
# runs ("ShellExecuteEx failed: Internal error.", status 1): it is tried up
# to three times.
start_log=$(session_scratch)/start.log
window_or_end() { xdotool search --name "${DECAY_TITLE%%「*}" >/dev/null 2>&1 || process_ended "$app"; }
for try in 1 2 3; do
  "$wine_run" start /wait /max /unix "$program" 2>"$start_log" &
  app=$!
  wait_until 60 window_or_end || true
  process_ended "$app" && grep -q 'ShellExecuteEx failed' "$start_log" || break
  echo "note: start /max failed (try $try): $(tr '\n' ' ' <"$start_log")"
done
watch "the program, started maximised" "$app" "$start_log"
window=$(find_window) || exit 1
focus_window
check "maximised start: client area" "$size" "$(client_size)"
check "maximised start: at its place" "$origin" "$(client_origin)"
check "maximised start: not maximised" no "$(yes_if grep -q MAXIMIZED <<<"$(net_wm_state)")"
close_and_wait "maximised start"

end_checks
