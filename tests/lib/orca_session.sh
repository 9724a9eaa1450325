# The screen reader Orca on the accessibility bus of accessibility_bus.sh, for
# scripts that listen to what it says; sourced after x_session.sh, whose stop
# ends it. Orca talks to no speech server: what it would say goes to its
# debug log, which it writes line by line only to a terminal, so script(1)
# gives it one. Needs: orca, bsdutils (script), and atspi() of
# accessibility_bus.sh.
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# start_orca DIR: starts Orca with its settings and log in DIR and returns
# once it has asked the accessibility bus's registry for the events it
# listens to, however long that takes on a busy machine; sets orca (its
# process) and orca_log. Orca will not start while another Orca of this user
# runs anywhere on the machine, and is never told to replace one: then, as
# when it never comes to listen, this says so in one line and fails.
start_orca() {
  orca_log=$1/orca.log
  script -q -f -c "SPEECHD_ADDRESS=unix_socket:$1/no-speech-server exec orca \
    -u $1/orca --debug-file=/dev/stdout" "$orca_log" >/dev/null 2>&1 </dev/null &
  orca_terminal=$!
  x_session_pids=("$orca_terminal" "${x_session_pids[@]}")
  wait_until 60 orca_started || true
  # Orca itself is stopped first, so that script(1) sees it end.
  [ -z "$orca" ] || x_session_pids=("$orca" "${x_session_pids[@]}")
  wait_until 120 orca_ready_or_gone || true
  [ -n "$orca" ] && atspi listens "$orca" && return 0
  if grep -q 'Another screen reader process is already running' "$orca_log" 2>/dev/null; then
    local others
    others=$(pgrep -u "$(id -u)" -x orca | tr '\n' ' ' || true)
    if [ -n "$others" ]; then others="process ${others% }"; else others="which has ended since"; fi
    echo "FAIL: Orca did not start: another Orca of this user runs on the machine ($others)"
    orca_refused=1
  else
    echo "FAIL: Orca did not come to listen on the accessibility bus"
  fi
  return 1
}
orca=""
orca_started() { orca=$(pgrep -P "$orca_terminal" | head -1); [ -n "$orca" ] || process_ended "$orca_terminal"; }
orca_ready_or_gone() { process_ended "$orca_terminal" || atspi listens "$orca"; }

# stop_orca: ends Orca and waits for it (it is not the script's child), so
# that an Orca still ending cannot keep the next test's Orca from starting.
stop_orca() {
  [ -n "$orca" ] || return 0
  kill "$orca" 2>/dev/null || true
  wait_for_exit "$orca" 20 || kill -KILL "$orca" 2>/dev/null || true
}

# show_orca_log: for a failed run, the whole of Orca's log, whether it still
# runs, and the accessibility bus's state (its applications and the
# registry's listeners); nothing more where Orca refused to start, which
# start_orca has said in its one line.
show_orca_log() {
  [ -z "${orca_refused:-}" ] || return 0
  if [ -f "${orca_log:-}" ]; then
    echo "Orca's log:"
    sed 's/^/  /' "$orca_log"
  fi
  if [ -n "$orca" ]; then
    echo "Orca (process $orca) $(process_ended "$orca" && echo "has ended" || echo "still runs")"
  fi
  echo "The accessibility bus:"
  atspi state 2>&1 | sed 's/^/  /'
}

# What Orca says: mark gives the log's length, from which to listen;
# utterances_since MARK, one a line; said_since MARK, joined by blanks;
# heard MARK REGEX, whether what it said since MARK matches.
mark() { wc -l <"$orca_log"; }
utterances_since() {
  tail -n "+$(($1 + 1))" "$orca_log" |
    sed -nE "s/.*SPEECH OUTPUT: '(.*)' ?\[?\{.*/\1/p; t; s/.*SPEECH OUTPUT: '(.*)'.*/\1/p"
}
said_since() { utterances_since "$1" | tr '\n' ' '; }
heard() { said_since "$1" | grep -Eq -- "$2"; }
