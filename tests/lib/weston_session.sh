# weston on the private X server of x_session.sh, for a script that drives a
# Wayland client as a person would; sourced after x_session.sh, and stopped
# with it when the script exits. Needs: weston, imagemagick.
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

weston_output=800x600

# start_weston_session [--xwayland] [--scale N]: starts weston inside a window
# of the X server, with a black desktop and no panel (so that a window is easy
# to find in a screenshot), and exports WAYLAND_DISPLAY for it. With
# --xwayland weston runs X clients too (Xwayland, started on the first one):
# weston_x_display names its X display. With --scale its output has that
# scale, and its window on the X server is that many times as wide and high.
# weston fades nothing in or out, so that a screenshot shows each window in
# its own colours however busy the machine (its start-up fade would still
# dim the first window there).
start_weston_session() {
  weston_xwayland=()
  local scale=1
  while [ $# -gt 0 ]; do
    case $1 in
      --xwayland) weston_xwayland=(--xwayland) ;;
      --scale) scale=$2; shift ;;
      *) echo "start_weston_session: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  weston_scratch=$(session_scratch)/weston
  mkdir -p "$weston_scratch"
  cat >"$weston_scratch/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
startup-animation=none
close-animation=none
INI
  weston_socket=wayland-test
  # --debug lets weston-screenshooter take pictures.
  weston --backend=x11-backend.so --use-pixman --width="${weston_output%x*}" \
    --height="${weston_output#*x}" --scale="$scale" --socket="$weston_socket" \
    --config="$weston_scratch/weston.ini" --idle-time=0 --debug "${weston_xwayland[@]}" \
    >"$weston_scratch/weston.log" 2>&1 &
  watch weston $! "$weston_scratch/weston.log"
  if wait_until 30 weston_ready; then
    export WAYLAND_DISPLAY=$weston_socket
    # xdotool's keys go to weston's window, and from there to its focus.
    xdotool windowfocus --sync "$(xwininfo -root -tree | awk '/Weston Compositor/ {print $1; exit}')"
    return 0
  fi
  echo "weston did not start" >&2
  cat "$weston_scratch/weston.log" >&2
  return 1
}

# weston listens on its socket and shows its window on the X server, and with
# --xwayland has named the X display it listens on (weston_x_display).
weston_ready() {
  weston_x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
    "$weston_scratch/weston.log")
  [ -S "$XDG_RUNTIME_DIR/$weston_socket" ] && xwininfo -root -tree | grep -q 'Weston Compositor' &&
    { [ ${#weston_xwayland[@]} -eq 0 ] || [ -n "$weston_x_display" ]; }
}

# screenshot NAME: prints the path of a new picture of weston's output, kept
# in DECAY_SCREENSHOTS as NAME.png when that is set.
screenshot() {
  local shots=$weston_scratch/shots
  rm -rf "$shots" && mkdir -p "$shots"
  (cd "$shots" && weston-screenshooter >/dev/null 2>&1)
  local picture
  picture=$(ls "$shots"/*.png 2>/dev/null | head -1)
  [ -n "$picture" ] || return 1
  if [ -n "${DECAY_SCREENSHOTS:-}" ] && [ -n "$1" ]; then mkdir -p "$DECAY_SCREENSHOTS" && cp "$picture" "$DECAY_SCREENSHOTS/$1.png"; fi
  echo "$picture"
}

# window_frame: the window as weston shows it, WIDTHxHEIGHT+X+Y, title bar and
# border included; empty when no window is on the screen. Qt paints its title
# bar and the window in the same grey, which nothing else on the black
# desktop has.
window_frame() {
  local picture
  picture=$(screenshot "") || return 0
  /usr/bin/convert "$picture" -fill black +opaque '#efefef' \
    -define connected-components:verbose=true -define connected-components:area-threshold=1000 \
    -connected-components 8 null: | awk '/\(239,239,239/ {print $2; exit}'
}
