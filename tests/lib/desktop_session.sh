# What an end-to-end script runs in, opened with one call; sourced. Each part
# is watched and stopped at exit (session.sh).
#
#   open_session [--x WIDTHxHEIGHT] [--no-window-manager] [--accessibility]
#                [--weston | --weston-xwayland] [--weston-scale N]
#
#   --x                  a private X server of that size (x_session.sh), with
#                        openbox unless --no-window-manager
#   --accessibility      a session bus of the script's own and its
#                        accessibility bus (accessibility_bus.sh)
#   --weston             weston in a window of that X server, for Wayland
#   --weston-xwayland    the same, with weston's Xwayland (weston_session.sh)
#   --weston-scale       weston's output at that scale (1 unless given)
# Orca, which a test starts when it is ready to listen, comes from
# orca_session.sh.
here_desktop_session=$(dirname "${BASH_SOURCE[0]}")
source "$here_desktop_session/x_session.sh"
source "$here_desktop_session/accessibility_bus.sh"
source "$here_desktop_session/weston_session.sh"

open_session() {
  local size="" window_manager=yes accessibility=no weston=() weston_scale=1
  while [ $# -gt 0 ]; do
    case $1 in
      --x) size=$2; shift ;;
      --no-window-manager) window_manager=no ;;
      --accessibility) accessibility=yes ;;
      --weston) weston=(start_weston_session) ;;
      --weston-xwayland) weston=(start_weston_session --xwayland) ;;
      --weston-scale) weston_scale=$2; shift ;;
      *) echo "open_session: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  # The bus first, so that everything after it is of its session.
  [ "$accessibility" = no ] || start_session_bus
  if [ -n "$size" ]; then
    if [ "$window_manager" = yes ]; then start_x_session "$size"
    else start_x_session "$size" --no-window-manager; fi
  fi
  [ ${#weston[@]} -eq 0 ] || "${weston[@]}" --scale "$weston_scale"
  [ "$accessibility" = no ] || start_accessibility_bus
}
