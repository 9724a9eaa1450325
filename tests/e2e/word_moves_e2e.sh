#!/usr/bin/env bash
# The caret's word moves in each field, by real key presses, on X11 (Xvfb)
# and on native Wayland (weston in a window of the same X server): End, then Ctrl+Left; Home,
# then Ctrl+Right; and both with Shift, each stop held to the words the
# field's accessible text reports (tests/lib/atspi_words.py).
# Usage: word_moves_e2e.sh PATH-TO-PROGRAM
set -euo pipefail
here=$(dirname "$0")
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$here/../lib/desktop_session.sh"
source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"
open_session --x 1024x768 --no-window-manager --accessibility
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Numbers with their point, exponents, a sign, a failure description,
# full-width digits with a full-width point and with an ideographic full
# stop, and a point that joins nothing before a blank.
texts=(19034.65 1.234568E+07 1.5E-3 -5730 "$DECAY_FAILURE_TYPE_MISMATCH" １２．５ １２。５ "12. 5")
words() { /usr/bin/python3 -B "$here/../lib/atspi_words.py" "$@"; }

# walk DISPLAY-NAME: the word moves in the program that runs, then ends it.
walk() {
  checks_by --named "$1" words "${texts[@]}"
  unwatch "$app"
  kill "$app" && wait "$app" || true
}

QT_QPA_PLATFORM=xcb "$program" &
app=$!
watch "the program on X11" "$app"
atspi wait
# With no window manager, the keyboard goes to the window that has the focus.
xdotool windowfocus --sync "$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")"
walk X11

# Native Wayland: weston in a window of the same X server, whose keyboard
# xdotool presses and weston hands to the program.
start_weston_session
env -u DISPLAY QT_QPA_PLATFORM=wayland "$program" &
app=$!
watch "the program on Wayland" "$app"
atspi wait
walk Wayland

end_checks
