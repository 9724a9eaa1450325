# The accessibility bus of a private D-Bus session, for scripts that look at
# the program as a screen reader does; sourced.
# Needs: at-spi2-core, dbus-daemon, dbus-bin.

# in_private_dbus_session "$0" "$@": re-runs the calling script inside a D-Bus
# session of its own, which ends with the script.
in_private_dbus_session() {
  [ -n "${DECAY_PRIVATE_DBUS:-}" ] && return 0
  exec env DECAY_PRIVATE_DBUS=1 dbus-run-session -- bash "$@"
}

# start_accessibility_bus: asks the session for the accessibility bus, which
# D-Bus starts (at-spi-bus-launcher) and which ends with the session; Qt
# programs started afterwards with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 join it.
start_accessibility_bus() {
  for _ in $(seq 100); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "the accessibility bus did not start" >&2
  return 1
}

# The bus's own client, with the system's Python and its pyatspi.
atspi() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_client.py" "$@"; }
