#!/usr/bin/env bash
# The session the Windows tests run in: one private X server with a window
# manager, then a persistent wineserver for each Wine prefix of the build
# folder (96 and 144 dpi), so that every Wine program of the run finds a warm
# server and a desktop on that display. Started and stopped as ctest fixtures.
# Usage: wine_session.sh start|stop STATE-DIR WINE-RUN
# Needs: xvfb, openbox, x11-utils, wine.
set -euo pipefail
source "$(dirname "$0")/../lib/wait.sh"
action=$1
state_dir=$2
wine_run=$3
dpis=(96 144)

# The Xvfb and openbox started here, by process id; and each prefix's
# wineserver, for the tests that watch them (watch_wine_session).
pids_file="$state_dir/session.pids"
# Wine's major version: wine-10.0 gives 10. Tried on Wine 8.0 (Debian 12)
# and 10.0 (Debian 13).
wine_major=$(wine --version 2>/dev/null | sed -n 's/^wine-\([0-9]*\).*/\1/p')
# Wine 10.0's wineserver aborts ("free(): invalid pointer") when TMPDIR names
# a folder of its own; cmake/wine-run.in does the same for the clients.
case "$(wine --version 2>/dev/null)" in wine-10.*) unset TMPDIR ;; esac

# The folder that Wine makes for a prefix's server, in the temporary folder,
# and leaves when the server ends: TMPDIR/wine-XXXXXX/server-DEVICE-INODE, the
# prefix's device and inode in hexadecimal.
remove_server_folder() {  # remove_server_folder PREFIX
  local device inode folder
  read -r device inode < <(stat -c '%d %i' "$1")
  for folder in "${TMPDIR:-/tmp}"/wine-*/"$(printf 'server-%x-%x' "$device" "$inode")"; do
    [ -d "$folder" ] || continue
    rm -rf "$folder"
    rmdir "$(dirname "$folder")" 2>/dev/null || true
  done
}

stop_session() {
  local dpi pid
  for dpi in "${dpis[@]}"; do
    if [ -d "$state_dir/prefix-$dpi" ]; then
      WINEPREFIX="$state_dir/prefix-$dpi" wineserver -k 2>/dev/null || true
      WINEPREFIX="$state_dir/prefix-$dpi" wineserver -w 2>/dev/null || true
      remove_server_folder "$state_dir/prefix-$dpi"
    fi
  done
  if [ -f "$pids_file" ]; then
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$pids_file"
    while read -r pid; do wait_for_exit "$pid" 5 || true; done <"$pids_file"
  fi
  rm -f "$pids_file" "$state_dir/display" "$state_dir/xvfb-output" "$state_dir"/wineserver-*.pid
}

# The wineserver of PREFIX: the one whose environment names it.
wineserver_of() {  # wineserver_of PREFIX
  local pid
  for pid in $(pgrep -x 'wineserver(64)?'); do
    grep -qxF -- "WINEPREFIX=$1" <(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) &&
      { echo "$pid"; return 0; }
  done
  return 1
}

start_session() {
  mkdir -p "$state_dir"
  stop_session  # whatever an interrupted run left
  # Detached, and with no hold on ctest's output pipes, so that they outlive
  # this fixture and ctest does not wait for them.
  source "$(dirname "$0")/../lib/x_server.sh"
  start_xvfb 1280x1024 "$state_dir" setsid
  echo "$xvfb_pid" >"$pids_file"
  # Its log goes into the state folder, not HOME.
  start_openbox "$state_dir/cache" setsid
  echo "$openbox_pid" >>"$pids_file"
  echo "$DISPLAY" >"$state_dir/display"

  # What Wine says goes to a log, shown if a step fails.
  local log="$state_dir/session.log"
  : >"$log"
  trap 'echo "the Wine session did not start; its log:" >&2; cat "$log" >&2' ERR
  local dpi
  for dpi in "${dpis[@]}"; do
    # A prefix made before its home was its own has user folders that lead
    # nowhere once that home is gone: it is made again.
    if [ -n "$(find "$state_dir/prefix-$dpi/drive_c/users" -mindepth 2 -maxdepth 2 -xtype l \
                 2>/dev/null | head -1)" ]; then
      echo "making the Wine prefix for $dpi dpi again: its user folders lead to a home that is gone"
      rm -rf "$state_dir/prefix-$dpi"
    fi
    mkdir -p "$state_dir/prefix-$dpi"
    WINEPREFIX="$state_dir/prefix-$dpi" wineserver -p </dev/null >>"$log" 2>&1
    local made=no
    if [ ! -f "$state_dir/prefix-$dpi/system.reg" ]; then
      made=yes
      echo "making the Wine prefix for $dpi dpi"
      # Wine makes a missing prefix by itself; "wineboot --init" on top would
      # run the start-up twice and leave two services.exe, after which every
      # COM call (a shortcut made by the installer, say) waits 10 s for RpcSs.
      # One prefix at a time, so that the start-up of one never overlaps the
      # other's.
      DECAY_WINE_DPI=$dpi "$wine_run" wineboot </dev/null >>"$log" 2>&1
    fi
    # LogPixels is a setting of the whole prefix; Wine never scales for the
    # program, which sees the DPI and lays itself out.
    DECAY_WINE_DPI=$dpi "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d "$dpi" /f </dev/null >>"$log" 2>&1
    # Windows 10, which the program needs and setup checks for: Wine 8.0's
    # prefixes say Windows 7 (6.1.7601), Wine 10.0's Windows 10.
    DECAY_WINE_DPI=$dpi "$wine_run" reg add 'HKCU\Software\Wine' /v Version /d win10 /f \
      </dev/null >>"$log" 2>&1
    if [ "$made" = yes ] && [ "${wine_major:-0}" -ge 10 ]; then
      # Wine 10.0's desktop, started with the new prefix, keeps the DPI it
      # read then (96) for every later program of this server: start afresh.
      # Wine 8.0's desktop reads the DPI again and needs no restart; later
      # Wines than 10.0 are taken to be as 10.0 until tried.
      WINEPREFIX="$state_dir/prefix-$dpi" wineserver -k </dev/null >>"$log" 2>&1 || true
      WINEPREFIX="$state_dir/prefix-$dpi" wineserver -w </dev/null >>"$log" 2>&1
      WINEPREFIX="$state_dir/prefix-$dpi" wineserver -p </dev/null >>"$log" 2>&1
    fi
    # Started here with the display set, Wine's desktop serves every later window.
    DECAY_WINE_DPI=$dpi "$wine_run" wineboot </dev/null >>"$log" 2>&1
    wineserver_of "$state_dir/prefix-$dpi" >"$state_dir/wineserver-$dpi.pid"
  done
  trap - ERR
  echo "session on $DISPLAY"
}

case "$action" in
  start) start_session ;;
  stop) stop_session ;;
  *) echo "usage: $0 start|stop STATE-DIR WINE-RUN" >&2; exit 2 ;;
esac
