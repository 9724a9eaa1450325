# What both weston tests (wayland_x11_e2e.sh, wayland_native_e2e.sh) share,
# sourced once their session is open: the program on the accessibility bus,
# the checks, the window's description, and how they look at the window.
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/form1.sh"
# eventually COMMAND...: true once COMMAND is, within 60 seconds (each try of
# a screenshot takes a while on a busy machine with two cores).
eventually() { wait_until 60 "$@"; }
size="${DECAY_CLIENT_WIDTH}x$DECAY_CLIENT_HEIGHT"
fields() { echo "$(atspi text 0)|$(atspi text 1)|$(atspi text 2)"; }
