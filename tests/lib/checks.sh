# The checks of a test script; sourced. Each check prints one line, and
# end_checks prints how many failed and fails the script if any did.

failures=0

check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

yes_if() { if "$@"; then echo yes; else echo no; fi; }  # yes_if COMMAND...

end_checks() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
