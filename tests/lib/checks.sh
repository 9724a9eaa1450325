# The checks of a test script; sourced. Each check prints one line, and
# end_checks prints how many failed and fails the script if any did.
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

failures=0

check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# check_soon WHAT EXPECTED COMMAND...: what COMMAND prints comes to be
# EXPECTED within 10 s; for what another process does in its own time.
# check_within SECONDS WHAT EXPECTED COMMAND...: the same within SECONDS.
check_soon() { check_within 10 "$@"; }
check_within() {
  local seconds=$1 what=$2 expected=$3 actual=""
  shift 3
  check_soon_prints() { actual=$("$@" 2>/dev/null || true); [ "$actual" = "$expected" ]; }
  wait_until "$seconds" check_soon_prints "$@" || true
  check "$what" "$expected" "$actual"
}

# check_ended WHAT PID: the child PID, told to end, ends within 10 s with
# status 0; one that does not is killed, so that it outlives no test.
check_ended() {
  local status
  if wait_for_exit "$2"; then
    wait "$2" && status=0 || status=$?
    check "$1: exit status" 0 "$status"
  else
    check "$1" ended running
    kill "$2" 2>/dev/null || true
  fi
}

yes_if() { if "$@"; then echo yes; else echo no; fi; }  # yes_if COMMAND...

end_checks() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
