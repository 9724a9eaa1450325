#!/usr/bin/env bash
# The test session (session.sh) on small scripts of its own: a watched
# process that dies ends the script within seconds, with its status and the
# end of its log, even while the script waits in a command substitution; one
# ended on purpose does not; the test's own limit ends a script that hangs in
# a foreground command and names that command; clean-up steps run last
# first, tracked processes are ended and shared ones left, a clean-up
# command that hangs is ended; nothing is left.
# Usage: session_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
unset DECAY_TEST_TIMEOUT

# run_case NAME [VAR=VALUE...] <<SCRIPT: runs SCRIPT (with session.sh and
# checks.sh sourced) as a test would; sets output, status and seconds.
run_case() {
  local name=$1 began
  shift
  { echo "set -euo pipefail; source '$here/session.sh'; source '$here/checks.sh'"; cat; } \
    >"$work/$name.sh"
  began=$(microseconds_now)
  output=$(env "$@" bash "$work/$name.sh" 2>&1) && status=0 || status=$?
  seconds=$((($(microseconds_now) - began) / 1000000))
}
said() { if grep -qF -- "$1" <<<"$output"; then echo yes; else echo "no, it said: $output"; fi; }
# A pid file per case, of processes that must be gone (or still there) after.
alive() { kill -0 "$(cat "$work/$1")" 2>/dev/null && echo alive || echo gone; }

run_case dies <<'EOF'
log=$(session_scratch)/sleeper.log
echo "the sleeper's last words" >"$log"
sleep 300 &
echo $! >"$TMPDIR/dies.pid"
watch sleeper $! "$log"
on_exit echo "first step pushed, run last"
on_exit echo "second step pushed, run first"
( sleep 0.5; kill -TRAP "$(cat "$TMPDIR/dies.pid")" ) &
answer=$(wait_until 60 false || echo "gave up")
echo "the script went on after its process died"
EOF
check "a watched process that dies: the script fails" 1 "$status"
check "... within seconds, while waiting in a command substitution" yes \
  "$(yes_if [ "$seconds" -le 5 ])"
check "... naming it and its status" yes \
  "$(said "FAIL: sleeper (process $(cat "$work/dies.pid")) ended while the test depended on it, with status 133 (SIGTRAP)")"
check "... with the end of its log" yes "$(said "  the sleeper's last words")"
check "... and does not go on" no "$(yes_if grep -q 'went on' <<<"$output")"
check "clean-up steps run last first" \
  "second step pushed, run first|first step pushed, run last" \
  "$(grep 'step pushed' <<<"$output" | paste -sd '|')"
check "the scratch folder is removed" "" "$(ls -A "$work" | grep '^decay-test' || true)"

run_case unwatched <<'EOF'
sleep 300 &
echo $! >"$TMPDIR/unwatched.pid"
watch sleeper $!
sleep 30 &
track helper $!
echo $! >"$TMPDIR/tracked.pid"
sleep 300 >/dev/null 2>&1 &
echo $! >"$TMPDIR/shared.pid"
depend_on "someone else's" $!
unwatch "$(cat "$TMPDIR/unwatched.pid")"
kill "$(cat "$TMPDIR/unwatched.pid")"
wait_until 2 false || true
echo "went on"
EOF
check "a process ended on purpose: the script goes on" "0 yes" "$status $(said 'went on')"
check "a tracked process is ended at exit" gone "$(alive tracked.pid)"
check "a process another owns is left running" alive "$(alive shared.pid)"
kill "$(cat "$work/shared.pid")"

run_case hangs DECAY_TEST_TIMEOUT=32 <<'EOF'
sleep 300 &
echo $! >"$TMPDIR/hangs.pid"
watch sleeper $!
sleep 60
echo "the script went on"
EOF
check "a script past its limit fails" 1 "$status"
check "... within seconds of the limit" yes "$(yes_if [ "$seconds" -le 6 ])"
check "... naming what it ran" yes \
  "$(said 'FAIL: the test ran for 2 s, near its limit of 32 s; it was running: [sleep 60]')"
check "... and its watched process is ended" gone "$(alive hangs.pid)"

run_case hung_cleanup <<'EOF'
on_exit echo "the step before the hung one ran"
on_exit sleep 60
EOF
check "a clean-up command that hangs is ended" yes "$(yes_if [ "$seconds" -le 14 ])"
check "... saying so" yes "$(said 'clean-up: ended a command that ran for 10 s: sleep 60')"
check "... and the steps after it run" yes "$(said 'the step before the hung one ran')"

run_case set_e <<'EOF'
quietly_fails() { return 3; }
value=$(quietly_fails)
echo "the script went on"
EOF
check "a script that set -e ends: it says where" yes \
  "$(said 'FAIL: the script ended where a command failed: status 3 at line 3 of set_e.sh: value=$(quietly_fails)')"

run_case passes <<'EOF'
sleep 300 &
watch sleeper $! "$(session_scratch)/log"
echo "it ran" >"$(session_scratch)/log"
EOF
check "a passing script: status 0" 0 "$status"
check "... with no log shown" "" "$(grep -e "log" -e FAIL <<<"$output" || true)"

check "nothing left in the temporary folder" "" "$(ls -A "$work" | grep -v '\.sh$\|\.pid$' || true)"
end_checks
