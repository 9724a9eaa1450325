# The screen reader Orca on the accessibility bus of start_accessibility_bus,
# talking to no speech server: what it would say goes to its debug log, which
# the script reads; sourced after x_session.sh and accessibility_bus.sh.
# Needs: orca, bsdutils (script), procps.

# start_orca LOG SETTINGS-DIR: starts Orca with its debug log in LOG, or
# fails with one line where another Orca of this user runs on the machine:
# Orca would not start beside it (it looks for itself as this does), and the
# test never replaces it. One that is just ending gets 15 s.
other_orca() { pgrep -u "$(id -u)" -x orca | head -n 1; }
no_other_orca() { [ -z "$(other_orca)" ]; }
start_orca() {
  local log=$1 settings=$2 terminal
  if ! wait_until 15 no_other_orca; then
    echo "FAIL: another Orca of this user runs (process $(other_orca)); this test needs the only one" >&2
    return 1
  fi
  orca_log=$log
  # Orca writes its debug log line by line only to a terminal; script(1)
  # gives it one.
  script -q -f -c "SPEECHD_ADDRESS=unix_socket:$settings/no-speech-server exec orca \
    -u $settings --debug-file=/dev/stdout" "$orca_log" >/dev/null 2>&1 </dev/null &
  terminal=$!
  x_session_pids=("$terminal" "${x_session_pids[@]}")
  wait_until 10 pgrep -P "$terminal" >/dev/null || true
  # Orca itself is stopped first, so that script(1) sees it end.
  x_session_pids=($(pgrep -P "$terminal") "${x_session_pids[@]}")
}

mark() { wc -l <"$orca_log"; }  # the log's length, from which to listen
# utterances_since MARK: what Orca has said since MARK, one utterance a
# line, without its echo of the keys pressed (a key's name, which it ends
# with a blank).
utterances_since() {
  tail -n "+$(($1 + 1))" "$orca_log" |
    sed -nE "s/.*SPEECH OUTPUT: '(.*)' ?\[?\{.*/\1/p; t; s/.*SPEECH OUTPUT: '(.*)'.*/\1/p" |
    grep -Ev '^[ -~]* $' || true
}
said_since() { utterances_since "$1" | tr '\n' ' '; }  # the same, joined by blanks
# heard MARK REGEX: whether one of Orca's utterances since MARK, or all of
# them joined, match
heard() { utterances_since "$1" | grep -Eq -- "$2" || said_since "$1" | grep -Eq -- "$2"; }
hear() {  # hear MARK REGEX [SECONDS]: whether Orca says what matches, within 10 s of MARK
  if wait_until "${3:-10}" heard "$1" "$2"; then echo yes; else echo no; fi
}
# quiet_for SECONDS: waits until Orca has said nothing for SECONDS (gives up after 20 s).
quiet_for() {
  local last now quiet=0
  last=$(grep -c "SPEECH OUTPUT" "$orca_log")
  for _ in $(seq 200); do
    sleep 0.1
    now=$(grep -c "SPEECH OUTPUT" "$orca_log")
    if [ "$now" = "$last" ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -ge "$(awk "BEGIN{print int($1 * 10)}")" ] && return 0
    else
      quiet=0
      last=$now
    fi
  done
}
show_orca_speech() {
  [ -f "${orca_log:-}" ] || return 0
  echo "What Orca said:"
  sed -n "s/.*\(SPEECH OUTPUT: .*\)/  \1/p" "$orca_log"
}
