#!/usr/bin/env bash
# Every finite single through SingleToText, natively and under node: each
# build's 256 block digests must be those of the golden file
# (single_text_digests.golden, beside this script). Each build's blocks are
# spread over the cores, and each run's time is printed.
# Usage: single_texts_golden.sh NATIVE-PROGRAM WEB-PROGRAM.js
#        single_texts_golden.sh --remake NATIVE-PROGRAM  (writes the golden file)
set -euo pipefail
here=$(dirname "$0")
golden=$here/single_text_digests.golden
golden_digits=$here/../lib/golden_digits.sh
jobs=$(nproc)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run NAME PROGRAM...: the blocks in one chunk per core, in order.
run() {
  local name=$1
  shift
  local start=$SECONDS
  seq 0 "$jobs" | awk -v jobs="$jobs" '$1 < jobs {
      printf "%d %d\n", int($1 * 256 / jobs), int(($1 + 1) * 256 / jobs) }' |
    xargs -P "$jobs" -L 1 "$@" >"$out/$name.unsorted"
  LC_ALL=C sort "$out/$name.unsorted" >"$out/$name"
  echo "$name: $(wc -l <"$out/$name") blocks in $((SECONDS - start)) s on $jobs cores"
}

if [ "$1" = --remake ]; then
  run native "$2"
  bash "$golden_digits" --remake "$golden" "$out/native"
  exit 0
fi
native=$1
web=$2
run native "$native"
run web node --no-experimental-fetch "$web"
status=0
bash "$golden_digits" "$golden" "$out/native" "$native" || status=1
bash "$golden_digits" "$golden" "$out/web" node --no-experimental-fetch "$web" || status=1
exit $status
