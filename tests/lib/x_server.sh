# A private X server and a window manager on it, started by the scripts'
# sessions (x_session.sh, and the Wine tests' session, which outlives the
# script that starts it); sourced. Needs: xvfb, openbox, x11-utils, xdotool.
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# start_xvfb WIDTHxHEIGHT [LAUNCHER...]: starts Xvfb, through LAUNCHER (such
# as setsid) when given, on a display number that the server picks itself;
# sets xvfb_pid and exports DISPLAY. Xvfb holds none of the caller's output,
# so that nothing waits on it.
start_xvfb() {
  local geometry=$1 fifo display
  shift
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$@" Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp 3>"$fifo" \
    </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  if ! read -r -t 30 display <"$fifo"; then
    rm -f "$fifo"
    kill "$xvfb_pid" 2>/dev/null || true
    echo "Xvfb did not start" >&2
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$display"
}

# start_openbox CACHE-DIR [LAUNCHER...]: starts openbox on DISPLAY, with its
# log in CACHE-DIR rather than the home folder, and returns once it manages
# the screen; sets openbox_pid. Where openbox ends or does not claim the
# screen in time, what it printed goes to stderr.
start_openbox() {
  local cache=$1
  shift
  mkdir -p "$cache"
  XDG_CACHE_HOME=$cache "$@" openbox --sm-disable </dev/null >"$cache/openbox-output" 2>&1 &
  openbox_pid=$!
  # The window manager is ready once it has claimed the EWMH check window.
  wait_until 60 window_manager_ready_or_gone || true
  if ! window_manager_ready; then
    if process_ended "$openbox_pid"; then
      echo "openbox ended before it managed the screen:" >&2
    else
      echo "openbox did not manage the screen within 60 s:" >&2
      kill "$openbox_pid" 2>/dev/null || true
    fi
    sed 's/^/  openbox: /' "$cache/openbox-output" >&2
    return 1
  fi
}
window_manager_ready_or_gone() { window_manager_ready || process_ended "$openbox_pid"; }
window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# window_has_focus WINDOW: whether WINDOW holds the keyboard focus.
window_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
