#!/usr/bin/env bash
# Holds a build's digits to a golden file: per-block digest lines, each
# "LABEL: ..." (such as "amount 8 block 3: 65536 results, 0 failed, 1f...").
# The file's opening lines, each starting with "#", say how it was made and
# how to remake it; the rest must be the program's output, line for line.
# When a block moves, the failure names it, with the command that prints its
# inputs and texts (PROGRAM --block and the label's words, "block" left out).
#
# Usage: golden_digits.sh GOLDEN OUTPUT PROGRAM...
#          compares OUTPUT, a file that PROGRAM... printed, or "-" to run it
#          now (carriage returns from a Windows program are dropped)
#        golden_digits.sh --remake GOLDEN OUTPUT
#          keeps GOLDEN's header and writes OUTPUT after it
set -euo pipefail

body() { grep -v '^#' "$1" || true; }

if [ "$1" = --remake ]; then
  golden=$2
  output=$3
  header=$(grep '^#' "$golden")
  { echo "$header"; cat "$output"; } >"$golden"
  echo "$golden: $(body "$golden" | wc -l) lines; review the difference and say in the commit why the digits moved"
  exit 0
fi

golden=$1
output=$2
shift 2
name=$(basename "${!#}")
status=0
actual=$(if [ "$output" = - ]; then "$@"; else cat "$output"; fi | tr -d '\r') || status=$?
[ $status -eq 0 ] || echo "$name exited with status $status"
expected=$(body "$golden")
if [ $status -eq 0 ] && [ "$actual" = "$expected" ]; then
  echo "$name: all $(wc -l <<<"$expected") blocks as in $golden"
  exit 0
fi

# Each moved, missing or extra block, by its label.
awk -v name="$name" -v golden="$golden" -v command="$*" '
  function label(line) { return substr(line, 1, index(line, ":") - 1) }
  FNR == NR { if (label($0) != "") { want[label($0)] = $0; order[++n] = label($0) }; next }
  $0 != "" { got[label($0)] = $0; if (!(label($0) in want)) extra[++m] = $0 }
  END {
    for (i = 1; i <= n; ++i) {
      l = order[i]
      if (!(l in got)) { report = report sprintf("  missing: %s\n", want[l]); ++moved }
      else if (got[l] != want[l]) {
        report = report sprintf("  now: %s\n  was: %s\n", got[l], want[l]); ++moved
        if (first == "") first = l
      }
    }
    for (i = 1; i <= m; ++i) { report = report sprintf("  not in the golden file: %s\n", extra[i]); ++moved }
    printf "%s: %d of %d blocks differ from %s:\n%s", name, moved, n, golden, report
    if (first != "") {
      sub(/ block /, " ", first); sub(/^block +/, "", first)
      print "The inputs and texts of the first moved block, one line each:"
      printf "  %s --block %s\n", command, first
      print "Run that here and in a checkout that gives the golden digits, and compare the two."
    }
    print "If the digits moved on purpose, remake the file (its header says how) and say why in the commit."
  }' <(echo "$expected") <(echo "$actual")
exit 1
