# What a Wayland client asked and was told, read from libwayland's log of its
# protocol (WAYLAND_DEBUG=1 on its stderr); sourced. Objects are named
# "xdg_toplevel@12" up to libwayland 1.22 and "xdg_toplevel#12" from 1.23 on;
# times are libwayland's, in milliseconds. Each takes the log first.

# wayland_requests LOG NAME: the client's requests NAME on its toplevel, one a
# line, as "NAME(ARGUMENTS)".
wayland_requests() {
  grep -o -- "-> xdg_toplevel[@#][0-9]*\.$2[^)]*)" "$1" | sed 's/^[^.]*\.//' || true
}
wayland_sent() { wayland_requests "$@" | grep -c . || true; }  # wayland_sent LOG NAME: how many
# wayland_buttons LOG: how many pointer button presses and releases reached it.
wayland_buttons() { grep -c "wl_pointer[@#][0-9]*\.button(" "$1" || true; }
# wayland_limits LOG: "set_min_size(W, H) set_max_size(W, H)", the size limits
# in force: those of the toplevel's surface as of its last commit, since a
# limit takes effect with the surface's next commit.
wayland_limits() { awk -f "$(dirname "${BASH_SOURCE[0]}")/wayland_limits.awk" "$1"; }
# wayland_configures LOG SIZE: how many configures of SIZE ("800, 600").
wayland_configures() {
  grep -c -- "xdg_toplevel[@#][0-9]*\.configure($2," "$1" || true
}
# wayland_configured_at LOG SIZE: the time of the last configure of SIZE.
wayland_configured_at() {
  grep -- "xdg_toplevel[@#][0-9]*\.configure($2," "$1" | tail -1 | tr -d '[]' |
    awk '{print int($1)}'
}
# wayland_max_size_at LOG SIZE TIME: the time of the first set_max_size of
# SIZE at or after TIME.
wayland_max_size_at() {
  grep -- "-> xdg_toplevel[@#][0-9]*\.set_max_size($2)" "$1" |
    tr -d '[]' | awk -v after="$3" 'int($1) >= after {print int($1); exit}'
}
