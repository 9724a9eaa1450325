# The screen reader Orca on the accessibility bus of accessibility_bus.sh, for
# scripts that listen to what it says; sourced. Orca talks to no speech
# server: what it would say goes to its debug log, which it writes line by
# line only to a terminal, so script(1) gives it one. Orca is watched
# (session.sh) and stopped when the script ends. Needs: orca, bsdutils
# (script), and atspi() of accessibility_bus.sh.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# start_orca DIR: starts Orca with its settings and log in DIR and returns
# once it has asked the accessibility bus's registry for the events it
# listens to, however long that takes on a busy machine; sets orca (its
# process) and orca_log. Orca will not start while another Orca of this user
# runs anywhere on the machine, and is never told to replace one: one that
# is still ending (a test's before this one) gets 15 s, and then, as when
# Orca never comes to listen, this says so in one line and fails.
start_orca() {
  orca_log=$1/orca.log
  wait_until 15 no_other_orca || true
  # -e: script ends with Orca's own exit status.
  script -q -e -f -c "SPEECHD_ADDRESS=unix_socket:$1/no-speech-server exec orca \
    -u $1/orca --debug-file=/dev/stdout" "$orca_log" >/dev/null 2>&1 </dev/null &
  orca_terminal=$!
  wait_until 60 orca_started || true
  wait_until 120 orca_ready_or_gone || true
  if [ -n "$orca" ] && atspi listens "$orca"; then
    watch Orca "$orca_terminal" "$orca_log"
    # Orca itself is stopped first, so that script(1) sees it end.
    on_exit stop_orca
    return 0
  fi
  track "Orca's terminal" "$orca_terminal"
  on_exit stop_orca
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
no_other_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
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
# utterances_since MARK, one a line (without Orca's echo of the keys
# pressed, a key's name ended with a blank, where orca_key_echo=drop);
# said_since MARK, joined by blanks; heard MARK REGEX, whether one of them,
# or all of them joined, match.
mark() { wc -l <"$orca_log"; }
utterances_since() {
  tail -n "+$(($1 + 1))" "$orca_log" |
    sed -nE "s/.*SPEECH OUTPUT: '(.*)' ?\[?\{.*/\1/p; t; s/.*SPEECH OUTPUT: '(.*)'.*/\1/p" |
    if [ "${orca_key_echo:-}" = drop ]; then grep -Ev '^[ -~]* $' || true; else cat; fi
}
said_since() { utterances_since "$1" | tr '\n' ' '; }
# handled_since MARK EVENT: whether Orca has finished handling an EVENT
# ("object:text-changed:delete") since MARK.
handled_since() { tail -n "+$(($1 + 1))" "$orca_log" | grep -qF "^^^^^ PROCESS OBJECT EVENT $2 ^^^^^"; }
heard() { utterances_since "$1" | grep -Eq -- "$2" || said_since "$1" | grep -Eq -- "$2"; }
hear() {  # hear MARK REGEX [SECONDS]: whether Orca says what matches, within 10 s of MARK
  if wait_until "${3:-10}" heard "$1" "$2"; then echo yes; else echo no; fi
}

# quiet_for SECONDS: waits until Orca has said nothing for SECONDS (and gives
# up after 20 s).
quiet_for() {
  orca_quiet_count=$(grep -c "SPEECH OUTPUT" "$orca_log" || true)
  orca_quiet_span=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }')
  orca_quiet_since=$(microseconds_now)
  wait_until 20 orca_quiet || true
}
orca_quiet() {  # with what quiet_for set
  local now
  now=$(grep -c "SPEECH OUTPUT" "$orca_log" || true)
  if [ "$now" != "$orca_quiet_count" ]; then
    orca_quiet_count=$now orca_quiet_since=$(microseconds_now)
    return 1
  fi
  [ $(($(microseconds_now) - orca_quiet_since)) -ge "$orca_quiet_span" ]
}

# show_orca_speech: what Orca said, utterance by utterance.
show_orca_speech() {
  [ -f "${orca_log:-}" ] || return 0
  echo "What Orca said:"
  sed -n "s/.*\(SPEECH OUTPUT: .*\)/  \1/p" "$orca_log"
}
