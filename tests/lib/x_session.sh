# Starts a private X server with a window manager, for a script that drives
# the program as a person would; sourced, it stops both when the script exits.
# Needs: xvfb, openbox, x11-utils.
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

x_session_pids=()

stop_x_session() {
  local pid
  for pid in "${x_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_session_pids=()
  if [ -n "${x_session_runtime:-}" ]; then rm -rf "$x_session_runtime"; fi
  x_session_runtime=""
}

# start_x_session WIDTHxHEIGHT [--no-window-manager]: exports DISPLAY for a
# new server, with a window manager running on it unless told otherwise.
start_x_session() {
  # Qt wants a private runtime folder; one of our own, shared by every server
  # the script starts, keeps it quiet.
  [ -n "${x_session_runtime:-}" ] || x_session_runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR=$x_session_runtime
  start_xvfb "$1" "$x_session_runtime"
  x_session_pids+=("$xvfb_pid")
  # No session bus, neither the desktop's of whoever runs the tests nor one
  # started on demand: a test that needs a bus runs in a private session of its
  # own (in_private_dbus_session of accessibility_bus.sh), whose bus it keeps.
  [ -n "${DECAY_PRIVATE_DBUS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:
  [ "${2:-}" = --no-window-manager ] && return 0
  start_openbox "$x_session_runtime/openbox-cache"
  x_session_pids+=("$openbox_pid")
}

trap stop_x_session EXIT
