#!/usr/bin/env bash
# A display that is named but cannot be opened: the program ends with its own
# one line and exit status 1 (not Qt's abort), and leaves no file behind.
# Usage: display_unavailable.sh PATH-TO-PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")
source "$here/../lib/session.sh"
source "$here/../lib/bare_start.sh"
scratch=$(mktemp -d)
on_exit rm -rf "$scratch"
on_exit end_bare_leftovers

source "$here/../lib/checks.sh"

# An X display number with no server: no socket file and no abstract socket.
unused_display=""
for number in $(seq 9000 9099); do
  [ -e "/tmp/.X11-unix/X$number" ] && continue
  grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix && continue
  unused_display=":$number"
  break
done
missing_socket="decay-calc-test-no-such-socket-$$"

# NAME, then the variables that name a display that cannot be opened.
rows=(
  "x11-no-server DISPLAY=$unused_display"
  "x11-malformed DISPLAY=not-a-display"
  "wayland-no-socket WAYLAND_DISPLAY=$missing_socket"
  "wayland-asked-for WAYLAND_DISPLAY=$missing_socket QT_QPA_PLATFORM=wayland"
  "wayland-session WAYLAND_DISPLAY=$missing_socket XDG_SESSION_TYPE=wayland DISPLAY=$unused_display"
)
for row in "${rows[@]}"; do
  read -r -a fields <<<"$row"
  name=${fields[0]}
  start_bare "$name" "${fields[@]:1}"
  wait "$app" && status=0 || status=$?
  check "$name: exit status" 1 "$status"
  check "$name: ends with the program's own line" "$program: the display could not be opened" \
    "$(tail -n 1 "$stderr_log")"
  check_left_nothing "$name"
done

end_checks
