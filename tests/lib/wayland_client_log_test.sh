#!/usr/bin/env bash
# wayland_client_log.sh on a recorded log of a client's protocol (fixtures/),
# as libwayland 1.22 writes it and as 1.23 does: the limits in force only
# after the window surface's commit, not another surface's; the requests,
# configures and button events counted; the times of a maximise and of the
# fixed size back.
# Usage: wayland_client_log_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source "$here/wayland_client_log.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's/\([a-z_]*\)@\([0-9]\)/\1#\2/g' "$here/fixtures/wayland_client.log" >"$work/1.23.log"
cp "$here/fixtures/wayland_client.log" "$work/1.22.log"
fixed='set_min_size(408, 177) set_max_size(408, 177)'
lifted='set_min_size(408, 177) set_max_size(0, 0)'

for version in 1.22 1.23; do
  log=$work/$version.log
  upto() { head -n "$1" "$log" >"$work/part.log"; wayland_limits "$work/part.log"; }  # the first N lines
  check "$version: no limit before the surface's first commit" " " "$(upto 6)"
  check "$version: the limits in force with its commit" "$fixed" "$(upto 7)"
  check "$version: a limit sent since is not in force yet" "$fixed" "$(upto 11)"
  check "$version: nor after another surface's commit" "$fixed" "$(upto 13)"
  check "$version: in force with the window surface's next commit" "$lifted" "$(upto 16)"
  check "$version: the limits in force at the end" "$fixed" "$(wayland_limits "$log")"
  check "$version: requests by name" "unset_maximized() unset_maximized()" \
    "$(wayland_requests "$log" unset_maximized | xargs)"
  check "$version: requests counted" 3 "$(wayland_sent "$log" set_max_size)"
  check "$version: a request never sent" 0 "$(wayland_sent "$log" set_maximized)"
  check "$version: button events" 2 "$(wayland_buttons "$log")"
  check "$version: maximised configures" 2 "$(wayland_configures "$log" '800, 600')"
  check "$version: the last maximise's time" 4053002 "$(wayland_configured_at "$log" '800, 600')"
  check "$version: the fixed size back after the first maximise" 4052190 \
    "$(wayland_max_size_at "$log" '408, 177' 4052120)"
  check "$version: no fixed size after the last" "" \
    "$(wayland_max_size_at "$log" '408, 177' 4053002)"
done
end_checks
