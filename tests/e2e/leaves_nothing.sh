#!/usr/bin/env bash
# The program leaves no file and no process behind. Started as from a bare
# login (empty home and temporary folder, no XDG_RUNTIME_DIR, no session bus)
# and closed, it leaves both folders empty and starts no bus of its own;
# where a session bus runs, it connects to that one.
# Usage: leaves_nothing.sh PATH-TO-PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")
source "$here/../lib/x_session.sh"
source "$here/../lib/bare_start.sh"
scratch=$(mktemp -d)
on_exit rm -rf "$scratch"
on_exit end_bare_leftovers
bus_pid=""
stop_bus() { [ -z "$bus_pid" ] || { kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null; }; }
on_exit stop_bus
start_x_session 1024x768

source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"

# The program's window once it has mapped; empty if it does not.
wait_for_window() {
  timeout 20 xdotool search --sync --limit 1 --name "$(title_pattern)" || true
}

# Waits for the window, closes it as a person would, and waits for the end.
close_window() {  # close_window NAME
  local window
  window=$(wait_for_window)
  check "$1: window maps" yes "$([ -n "$window" ] && echo yes || echo no)"
  [ -n "$window" ] && wmctrl -i -c "$window"
  check_ended "$1: closed" "$app"
}

# The process ids of the bus at ADDRESS's clients.
bus_client_pids() {  # bus_client_pids ADDRESS
  local name
  for name in $(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus \
                  /org/freedesktop/DBus org.freedesktop.DBus.ListNames |
                sed -n 's/^ *string "\(:[^"]*\)"$/\1/p'); do
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      sed -n 's/^ *uint32 //p'
  done
}

# Whether the program (process id $app) is a client of the bus at ADDRESS,
# once its window has mapped.
connected_to() {  # connected_to ADDRESS
  wait_for_window >/dev/null
  client_of() { bus_client_pids "$1" | grep -qx "$app"; }
  yes_if wait_until 10 client_of "$1"
}

# Whatever the program writes into an empty home, fontconfig must not have
# written there anyway: it does so where the system's font cache is stale.
fonts_home=$scratch/fontconfig-home
mkdir "$fonts_home"
HOME=$fonts_home XDG_CACHE_HOME="" fc-list >/dev/null
check "the system's font cache is up to date (else: fc-cache --system-only as root)" "" \
  "$(find "$fonts_home" -mindepth 1 | sed "s|^$fonts_home/||")"

# No session bus at all, as under ssh -X, a bare X session or this test.
start_bare no-bus DISPLAY="$DISPLAY"
close_window no-bus
check_left_nothing no-bus
check "no-bus: nothing said" "" "$(cat "$stderr_log")"

# Ended by a signal, as a session or a terminal's hang-up ends it.
for signal in TERM HUP; do
  start_bare "sig$signal" DISPLAY="$DISPLAY"
  wait_for_window >/dev/null
  kill -s "$signal" "$app"
  # Without bash's note of the signal.
  { wait_for_exit "$app" || kill -s KILL "$app"; wait "$app" && status=0 || status=$?; } 2>/dev/null
  check "sig$signal: ended by the signal" "$((128 + $(kill -l "$signal")))" "$status"
  check_left_nothing "sig$signal"
done

# Its X server gone, as when an ssh -X connection drops: Qt ends the program.
main_display=$DISPLAY
start_x_session 640x480 --no-window-manager
doomed_server=$xvfb_pid
unwatch "$doomed_server"
start_bare x-server-gone DISPLAY="$DISPLAY"
wait_for_window >/dev/null
kill "$doomed_server"
wait_for_exit "$app" || kill -s KILL "$app"
wait "$app" && status=0 || status=$?
check "x-server-gone: exit status" 1 "$status"
check_left_nothing x-server-gone
export DISPLAY=$main_display

# A session bus named by DBUS_SESSION_BUS_ADDRESS, here a private one started
# in the same bare environment, so that whatever it starts is found too.
mkdir -p "$scratch/named-bus"
address="unix:path=$scratch/named-bus/socket"
env -i PATH="$PATH" HOME="$scratch/named-bus/daemon-home" \
  dbus-daemon --session --nofork --nopidfile --address="$address" 2>/dev/null &
bus_pid=$!
wait_until 10 test -S "$scratch/named-bus/socket" || true
start_bare named-bus DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$address"
check "named-bus: connects to the session bus" yes "$(connected_to "$address")"
close_window named-bus
check_left_nothing named-bus

# A session bus found only as XDG_RUNTIME_DIR/bus, as a user session starts it.
kill "$bus_pid"; wait "$bus_pid" 2>/dev/null || true
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
address="unix:path=$runtime/bus"
env -i PATH="$PATH" HOME="$scratch/runtime-bus/daemon-home" \
  dbus-daemon --session --nofork --nopidfile --address="$address" 2>/dev/null &
bus_pid=$!
wait_until 10 test -S "$runtime/bus" || true
start_bare runtime-bus DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime"
check "runtime-bus: connects to the session bus" yes "$(connected_to "$address")"
close_window runtime-bus
check_left_nothing runtime-bus
check "runtime-bus: runtime folder holds only the bus" bus "$(ls -A "$runtime")"
kill "$bus_pid"; wait "$bus_pid" 2>/dev/null || true
bus_pid=""
check "the buses started nothing that is still alive" "" \
  "$(processes_with_home "$scratch/named-bus/daemon-home")$(processes_with_home "$scratch/runtime-bus/daemon-home")"

end_checks
