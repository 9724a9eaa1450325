# The checks of a test script; sourced. Each check prints one line, and
# end_checks prints how many failed and fails the script if any did. A line
# that only reports goes through note, so that it reads as no check.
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

note() { echo "note: $*"; }

# require WHAT EXPECTED ACTUAL: a check that the rest of the test needs; where
# it fails, the test ends there, with its count.
require() {
  check "$@"
  [ "$2" = "$3" ] && return 0
  echo "the rest of the test needs that: it ends here"
  end_checks
}  # note TEXT...: what the test saw, which is no check

# checks_by [--named] WHAT COMMAND...: COMMAND is a checker of its own (a
# Python client, say) that prints ok:/FAIL: lines; they are shown (with WHAT
# before each check's name where --named), each FAIL counts, and a COMMAND
# that fails with no FAIL line counts as one failure.
checks_by() {
  local named="" what output status=0 failed
  [ "$1" != --named ] || { named=yes; shift; }
  what=$1
  shift
  output=$("$@" 2>&1) || status=$?
  [ -z "$named" ] || output=$(sed "s/^\(ok\|FAIL\): /\1: $what: /" <<<"$output")
  [ -z "$output" ] || printf '%s\n' "$output"
  failed=$(grep -c '^FAIL' <<<"$output" || true)
  failures=$((failures + failed))
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    check "$what: ran to its end" 0 "$status"
  fi
}

# check_soon WHAT EXPECTED COMMAND...: what COMMAND prints comes to be
# EXPECTED within 10 s; for what another process does in its own time.
# check_within SECONDS WHAT EXPECTED COMMAND...: the same within SECONDS.
check_soon() { check_within 10 "$@"; }
check_within() {
  local seconds=$1 what=$2 expected=$3
  shift 3
  checked_actual=""
  wait_until "$seconds" prints_expected "$expected" "$@" || true
  check "$what" "$expected" "$checked_actual"
}
prints_expected() {  # prints_expected EXPECTED COMMAND...: sets checked_actual
  local expected=$1
  shift
  checked_actual=$("$@" 2>/dev/null || true)
  [ "$checked_actual" = "$expected" ]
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

# end_checks: the count; a script with a failed check ends here, with 1.
end_checks() {
  echo "$failures failed"
  if [ "$failures" -ne 0 ]; then exit 1; fi
}
