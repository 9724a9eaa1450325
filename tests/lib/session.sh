# The life of one test script: its scratch folder, the processes it depends
# on, and one stack of clean-up steps run by one EXIT trap; sourced (by the
# other session helpers, and by a script that needs only this).
#
#   on_exit COMMAND...        pushes a clean-up step; steps run last first
#   watch NAME PID [LOG]      PID is a process the test depends on: should it
#                             end, the test fails at once with its exit
#                             status and the tail of LOG; it is ended with
#                             the test (TERM, then KILL after 10 s). It may
#                             start a job of its own: take $! before it.
#   track NAME PID [LOG]      the same, without failing when it ends
#   depend_on NAME PID [LOG]  watched, but left running at exit: another
#                             script owns it
#   unwatch PID               before the test ends PID on purpose
#   stop_process PID          ends PID now (TERM, then KILL after 10 s)
#   session_scratch           prints the test's scratch folder (made on first
#                             use, removed at exit)
#
# DECAY_TEST_TIMEOUT (ctest's, set by decay_add_test) gives the test a limit
# of its own 30 s short of it, at which it reports what it was running and
# cleans up, rather than being killed with nothing said. At exit, a clean-up
# command that runs for 10 s is ended, so that a hung one cannot hold the
# test to ctest's timeout either. The watcher starts with the first watched
# process. Held by session_test.sh. Needs: procps (pgrep).
[ -z "${session_sourced:-}" ] || return 0
session_sourced=1
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

session_steps=()
session_watcher=""
session_main=$$
# The scratch folder's name is the script's own (its process and when it
# started), so that a command substitution's subshell makes the same folder.
session_folder=${TMPDIR:-/tmp}/decay-test.$$.$(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f20)

# session_scratch: makes the scratch folder if need be and prints its path.
session_scratch() { session_folder_made; echo "$session_folder"; }
session_folder_made() {
  [ -d "$session_folder" ] && return 0
  mkdir -m 700 "$session_folder"
  : >"$session_folder/.watched"
  : >"$session_folder/.tracked"
}

on_exit() { session_steps+=("$(printf '%q ' "$@")"); }

track() {  # track NAME PID [LOG]
  session_folder_made
  printf '%s\t%s\t%s\n' "$2" "$1" "${3:-}" >>"$session_folder/.tracked"
  on_exit stop_process "$2"
}
watch() {  # watch NAME PID [LOG]
  track "$@"
  depend_on "$@"
}
depend_on() {  # depend_on NAME PID [LOG]
  session_folder_made
  session_tracks "$2" "$session_folder" ||
    printf '%s\t%s\t%s\n' "$2" "$1" "${3:-}" >>"$session_folder/.tracked"
  printf '%s\n' "$2" >>"$session_folder/.watched"
  [ -n "$session_watcher" ] || session_start_watcher
}
unwatch() {  # unwatch PID
  [ -f "$session_folder/.watched" ] || return 0
  local rest
  rest=$(grep -vxF -- "$1" "$session_folder/.watched" || true)
  printf '%s' "${rest:+$rest$'\n'}" >"$session_folder/.watched"
}

# The name and log that track gave PID.
session_name_of() { awk -F'\t' -v pid="$1" '$1 == pid { print $2; exit }' "$session_folder/.tracked"; }
session_log_of() { awk -F'\t' -v pid="$1" '$1 == pid { print $3; exit }' "$session_folder/.tracked"; }

# Whether PID has ended: gone, or a zombie that nobody has reaped yet.
session_process_gone() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

stop_process() {  # stop_process PID
  session_process_gone "$1" && { wait "$1" 2>/dev/null || true; return 0; }
  kill "$1" 2>/dev/null || true
  wait_for_exit "$1" 10 || kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The watcher: a background loop that looks at each watched process five
# times a second and at the test's own limit. When one ends, or the limit
# comes, it notes why in the scratch folder and sends TERM to the script;
# a foreground command that holds the script past 1 s more is ended, so
# that the script's trap runs.
session_start_watcher() {
  session_folder_made
  session_watch_loop "$session_main" "$session_folder" </dev/null &
  session_watcher=$!
  trap session_on_term TERM
}
# The test's own limit, in microseconds of the clock: 30 s short of ctest's
# timeout, counted from when the script first sourced this.
session_deadline=""
session_margin=30
if [ -n "${DECAY_TEST_TIMEOUT:-}" ] && [ "$DECAY_TEST_TIMEOUT" -gt "$session_margin" ]; then
  session_deadline=$(($(microseconds_now) + (DECAY_TEST_TIMEOUT - session_margin) * 1000000))
fi
session_watch_loop() {  # session_watch_loop MAIN FOLDER
  local main=$1 folder=$2 pid why="" self=$BASHPID
  while [ -z "$why" ]; do
    sleep 0.2
    session_process_gone "$main" && return 0
    while read -r pid; do
      [ -n "$pid" ] && session_process_gone "$pid" && { why="ended $pid"; break; }
    done <"$folder/.watched"
    if [ -z "$why" ] && [ -n "$session_deadline" ] &&
       [ "$(microseconds_now)" -ge "$session_deadline" ]; then
      why="limit $((DECAY_TEST_TIMEOUT - session_margin)) $(session_foreground "$main" "$folder" "$self")"
    fi
  done
  echo "$why" >"$folder/.why"
  kill -TERM "$main" 2>/dev/null || return 0
  wait_until 1 session_process_gone "$main" && return 0
  # The script still waits on a command: end that command.
  local child
  for child in $(session_foreground_pids "$main" "$folder" "$self"); do
    session_end_tree "$child"
  done
}
# Whether FOLDER's session tracks PID.
session_tracks() {  # session_tracks PID FOLDER
  awk -F'\t' -v pid="$1" '$1 == pid { found = 1 } END { exit !found }' "$2/.tracked"
}
# session_end_tree PID: kills PID and every process below it: a command
# substitution's shell holds its output open through the commands it runs.
session_end_tree() {
  local pid tree=("$1") i=0
  while [ "$i" -lt ${#tree[@]} ]; do
    for pid in $(pgrep -P "${tree[i]}"); do tree+=("$pid"); done
    i=$((i + 1))
  done
  kill -KILL "${tree[@]}" 2>/dev/null || true
}
# What MAIN runs in the foreground: its children but the watcher (SELF) and
# those the session tracks; by process id, and by command line.
session_foreground_pids() {  # session_foreground_pids MAIN FOLDER SELF
  local child
  for child in $(pgrep -P "$1"); do
    [ "$child" = "$3" ] || session_tracks "$child" "$2" || echo "$child"
  done
}
session_foreground() {  # session_foreground MAIN FOLDER SELF
  local child line
  for child in $(session_foreground_pids "$@"); do
    line=$(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | cut -c 1-200)
    printf '[%s] ' "${line% }"
  done
}

# In the script, on the watcher's TERM: says why, then ends the script, whose
# EXIT trap cleans up.
session_on_term() {
  trap - TERM
  local why="" pid status
  [ -f "$session_folder/.why" ] && why=$(cat "$session_folder/.why")
  case $why in
    ended\ *)
      pid=${why#ended }
      status=$(session_exit_status "$pid")
      echo "FAIL: $(session_name_of "$pid") (process $pid) ended while the test depended on it$status"
      session_show_log "$pid" ;;
    limit\ *)
      why=${why#limit }
      echo "FAIL: the test ran for ${why%% *} s, near its limit of $DECAY_TEST_TIMEOUT s; it was" \
        "running: ${why#* }" ;;
    *) echo "FAIL: the test was told to end" ;;
  esac
  exit 1
}
# ", with status N" (and the signal's name) for a child of the script; empty
# for another's.
session_exit_status() {
  local status
  wait "$1" 2>/dev/null && status=0 || status=$?
  [ "$status" -eq 127 ] && return 0  # not the script's child
  if [ "$status" -gt 128 ]; then
    echo ", with status $status (SIG$(kill -l $((status - 128))))"
  else
    echo ", with status $status"
  fi
}
session_show_log() {  # session_show_log PID: the last 40 lines of its log
  local log
  log=$(session_log_of "$1")
  [ -n "$log" ] && [ -f "$log" ] || return 0
  echo "The end of $(session_name_of "$1")'s log:"
  tail -n 40 "$log" | sed 's/^/  /'
}

# On a failure, the end of every tracked process's log, for the processes
# that have not been shown already.
session_show_logs() {
  local pid name log shown=""
  [ -f "$session_folder/.why" ] && shown=$(sed -n 's/^ended //p' "$session_folder/.why")
  while IFS=$'\t' read -r pid name log; do
    [ -n "$log" ] && [ -f "$log" ] && [ -s "$log" ] && [ "$pid" != "$shown" ] || continue
    echo "The end of $name's log (process $pid, $(session_process_gone "$pid" && echo ended ||
      echo running)):"
    tail -n 20 "$log" | sed 's/^/  /'
  done <"$session_folder/.tracked"
}

# At exit, in the background: ends each command of MAIN's clean-up that has
# run for 10 s.
session_guard_cleanup() {  # session_guard_cleanup MAIN FOLDER
  local self=$BASHPID child
  declare -A seen=()
  while ! session_process_gone "$1"; do
    for child in $(session_foreground_pids "$1" "$2" "$self"); do
      [ -n "${seen[$child]:-}" ] || seen[$child]=$SECONDS
      if [ $((SECONDS - seen[$child])) -ge 10 ]; then
        echo "clean-up: ended a command that ran for 10 s: $(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | cut -c 1-200)" >&2
        session_end_tree "$child"
      fi
    done
    sleep 0.5
  done
}

session_on_exit() {
  local status=$? i guard=""
  trap - TERM ERR
  # A script that set -e ended says where, since bash does not.
  if [ "$status" -ne 0 ] && [ -n "$session_failed_command" ]; then
    echo "FAIL: the script ended where a command failed: $session_failed_command"
  fi
  if [ -n "$session_watcher" ]; then
    kill "$session_watcher" 2>/dev/null || true
    wait "$session_watcher" 2>/dev/null || true
  fi
  if [ ${#session_steps[@]} -gt 0 ]; then
    session_folder_made
    session_guard_cleanup "$session_main" "$session_folder" </dev/null &
    guard=$!
  fi
  # What a step may ask: whether the test passed.
  session_status=$status
  [ "$status" -eq 0 ] || [ ! -d "$session_folder" ] || session_show_logs
  for ((i = ${#session_steps[@]} - 1; i >= 0; i--)); do
    eval "${session_steps[i]}" || true
  done
  if [ -n "$guard" ]; then
    kill "$guard" 2>/dev/null || true
    wait "$guard" 2>/dev/null || true
  fi
  rm -rf "$session_folder"
  exit "$status"
}
trap session_on_exit EXIT
# The last command that failed outside a test of its status: where set -e
# ends the script.
session_failed_command=""
set -o errtrace
trap 'session_failed_command="status $? at line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND"' ERR
