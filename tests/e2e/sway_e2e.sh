#!/usr/bin/env bash
# A tiling compositor must not stretch the fixed window: under sway's headless
# backend the window floats at its fixed size, natively on Wayland, on sway's
# Xwayland, and where both are there (the program's own choice, which the
# window's shell shows).
# Usage: sway_e2e.sh PATH-TO-PROGRAM
set -euo pipefail
here=$(dirname "$0")
program=$(realpath "$1")
source "$here/../lib/session.sh"
source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"
size="${DECAY_CLIENT_WIDTH}x$DECAY_CLIENT_HEIGHT"

# sway refuses to run as root: as root, it and the program (which must reach
# sway's Xwayland as the same user) run as nobody.
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if [ ${#as_user[@]} -eq 0 ]; then
  runtime=$(mktemp -d)
else
  # nobody must reach it: not below the caller's temporary folder, which may
  # be private to the caller.
  runtime=$(mktemp -d /tmp/decay-sway.XXXXXX)
fi
on_exit rm -rf "$runtime"
[ ${#as_user[@]} -eq 0 ] || chown nobody:nogroup "$runtime"
chmod 700 "$runtime"
cat >"$runtime/config" <<'CONFIG'
output HEADLESS-1 resolution 1024x768
xwayland enable
CONFIG

# Nothing from the caller's session: sway, its Xwayland and the program get a
# runtime folder and a home of their own, and no session bus.
session=(env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8
         DBUS_SESSION_BUS_ADDRESS=disabled:)
"${session[@]}" WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman "${as_user[@]}" sway --config "$runtime/config" >"$runtime/sway.log" 2>&1 &
watch sway $! "$runtime/sway.log"

swaymsg_() { "${session[@]}" SWAYSOCK="$socket" "${as_user[@]}" swaymsg "$@"; }
ready() {
  socket=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -1)
  [ -n "$socket" ] && [ -S "$runtime/wayland-1" ] && swaymsg_ -t get_version >/dev/null 2>&1
}
eventually() { wait_until 60 "$@"; }  # true once COMMAND... is, within 60 seconds
if ! eventually ready; then
  echo "sway did not start" >&2
  cat "$runtime/sway.log" >&2
  exit 1
fi
# sway starts Xwayland when a client first needs it, and hands its display to
# what it runs.
swaymsg_ exec "echo \$DISPLAY >$runtime/display.tmp && mv $runtime/display.tmp $runtime/display" \
  >/dev/null
eventually test -s "$runtime/display"
x_display=$(cat "$runtime/display")

# The window of a process as sway holds it: its container's type, its shell,
# and the size of the window inside the container's border.
window_of() {
  swaymsg_ -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("pid") == int(sys.argv[1]) and node.get("window_rect"):
        rect = node["window_rect"]
        print(node["type"], node.get("shell"), "%dx%d" % (rect["width"], rect["height"]))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}
shown() { [ -n "$(window_of "$1")" ]; }

# NAME, the shell the window is to have, then the program's display variables.
# Where both are there, the program takes Wayland in sway's session (sway
# gives its clients SWAYSOCK) and on KDE Plasma, X11 on other desktops (such
# as weston, which names none).
rows=(
  "native xdg_shell WAYLAND_DISPLAY=wayland-1"
  "Xwayland xwayland DISPLAY=$x_display"
  "both-in-sway xdg_shell WAYLAND_DISPLAY=wayland-1 DISPLAY=$x_display SWAYSOCK=$socket"
  "both-on-KDE xdg_shell WAYLAND_DISPLAY=wayland-1 DISPLAY=$x_display XDG_CURRENT_DESKTOP=KDE"
  "both-elsewhere xwayland WAYLAND_DISPLAY=wayland-1 DISPLAY=$x_display"
)
for row in "${rows[@]}"; do
  read -r -a fields <<<"$row"
  name=${fields[0]}
  "${session[@]}" "${fields[@]:2}" "${as_user[@]}" "$program" 2>"$runtime/$name.log" &
  app=$!
  watch "the program ($name)" "$app" "$runtime/$name.log"
  eventually shown "$app" || true
  check "$name: floats at its fixed size" "floating_con ${fields[1]} $size" "$(window_of "$app")"
  check "$name: says nothing" "" "$(cat "$runtime/$name.log")"
  unwatch "$app"
  kill "$app" && wait "$app" || true
done

end_checks
