# A private D-Bus session bus and its accessibility bus, for scripts that
# look at the program as a screen reader does; sourced.
# Needs: at-spi2-core, dbus-daemon, dbus-bin.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# start_session_bus: a session bus of the script's own, in its scratch
# folder, exported in DBUS_SESSION_BUS_ADDRESS; watched, and stopped at exit
# (which ends what it started: the accessibility bus and its services).
start_session_bus() {
  local folder
  folder=$(session_scratch)/session-bus
  mkdir -p "$folder"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$folder/socket" \
    </dev/null >"$folder/log" 2>&1 &
  watch "the session bus" $! "$folder/log"
  if ! wait_until 30 test -S "$folder/socket"; then
    echo "FAIL: the session bus did not start"
    return 1
  fi
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$folder/socket
}
# Whether DBUS_SESSION_BUS_ADDRESS names the script's own bus.
own_session_bus() { [ "${DBUS_SESSION_BUS_ADDRESS:-}" = "unix:path=$(session_scratch)/session-bus/socket" ]; }

# start_accessibility_bus: asks the session for the accessibility bus, which
# D-Bus starts (at-spi-bus-launcher) and which ends with the session; Qt
# programs started afterwards with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 join it.
# Call after start_x_session and start_session_bus: the bus keeps its socket
# in the private runtime folder, and the services D-Bus starts for it (the
# settings store, the screen reader's settings) keep their files in a home
# inside that folder, so that tests side by side share nothing and write
# nothing into the user's home.
start_accessibility_bus() {
  export HOME=$XDG_RUNTIME_DIR/home
  export XDG_CONFIG_HOME=$HOME/config XDG_CACHE_HOME=$HOME/cache XDG_DATA_HOME=$HOME/data
  mkdir -p "$HOME"
  dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME \
    XDG_RUNTIME_DIR DISPLAY
  wait_until 30 accessibility_bus_answers && return 0
  echo "FAIL: the accessibility bus did not start"
  return 1
}
accessibility_bus_answers() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}

# The bus's own client, with the system's Python and its pyatspi.
atspi() { /usr/bin/python3 -B "$(dirname "${BASH_SOURCE[0]}")/atspi_client.py" "$@"; }
