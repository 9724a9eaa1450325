# A private X server with a window manager, for a script that drives the
# program as a person would; sourced. Both are watched (session.sh): should
# either end while the test runs, the test fails at once.
# Needs: xvfb, openbox, x11-utils.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

# start_x_session WIDTHxHEIGHT [--no-window-manager]: exports DISPLAY for a
# new server, with a window manager running on it unless told otherwise.
start_x_session() {
  # Qt wants a private runtime folder: the script's own, in its scratch
  # folder, shared by every server the script starts.
  XDG_RUNTIME_DIR=$(session_scratch)/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  start_xvfb "$1" "$XDG_RUNTIME_DIR"
  watch Xvfb "$xvfb_pid" "$xvfb_output"
  # No session bus, neither the desktop's of whoever runs the tests nor one
  # started on demand: a test that needs a bus starts its own
  # (start_session_bus of accessibility_bus.sh).
  own_session_bus 2>/dev/null || export DBUS_SESSION_BUS_ADDRESS=disabled:
  [ "${2:-}" = --no-window-manager ] && return 0
  start_openbox "$XDG_RUNTIME_DIR/openbox-cache"
  watch openbox "$openbox_pid" "$XDG_RUNTIME_DIR/openbox-cache/openbox-output"
}
