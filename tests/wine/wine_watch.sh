# The Wine session's processes, watched by a test that runs in it (session.sh):
# should its X server, its window manager or its prefix's wineserver end
# while the test runs, the test fails at once instead of waiting on a Wine
# that a new server would quietly replace. Sourced.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/session.sh"

# watch_wine_session STATE-DIR DPI
watch_wine_session() {
  local state_dir=$1 dpi=$2 xvfb openbox server
  { read -r xvfb; read -r openbox; } <"$state_dir/session.pids"
  read -r server <"$state_dir/wineserver-$dpi.pid" || true
  [ -n "$server" ] || { echo "FAIL: the Wine session has no wineserver for $dpi dpi" >&2; return 1; }
  on_exit end_other_wine_server "$state_dir" "$dpi"
  depend_on "the Wine session's Xvfb" "$xvfb" "$state_dir/xvfb-output"
  depend_on "the Wine session's openbox" "$openbox" "$state_dir/cache/openbox-output"
  depend_on "the wineserver of the $dpi-dpi prefix" "$server"
}

# wine_server_runs STATE-DIR DPI: whether the session's wineserver for DPI
# still runs; where it does not, a Wine command would start a server of its
# own, which the session does not know, so a clean-up leaves Wine alone.
wine_server_runs() {
  local server=""
  read -r server <"$1/wineserver-$2.pid" 2>/dev/null || true
  [ -n "$server" ] && ! session_process_gone "$server"
}

# end_other_wine_server STATE-DIR DPI: where the session's wineserver died,
# the prefix's Wine processes outlive it (Wine 8.0's desktop, explorer.exe,
# did), and those the test started hold its output open, and ctest with it:
# any server that a Wine command started since, and every process of the
# prefix, are ended.
end_other_wine_server() {
  wine_server_runs "$1" "$2" && return 0
  local prefix=$1/prefix-$2 pids
  (case "$(wine --version 2>/dev/null)" in wine-10.*) unset TMPDIR ;; esac
   WINEPREFIX="$prefix" timeout 10 wineserver -k 2>/dev/null || true)
  pids=$(grep -lzx -- "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true)
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
}
