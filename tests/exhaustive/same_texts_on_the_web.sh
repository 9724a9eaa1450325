#!/usr/bin/env bash
# Every finite single through SingleToText natively and under node: the
# per-block digests of the two builds must be the same. Each build's 256
# blocks are spread over the cores, and each run's time is printed.
# Usage: same_texts_on_the_web.sh NATIVE-PROGRAM WEB-PROGRAM.js
set -euo pipefail
native=$1
web=$2
jobs=$(nproc)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run NAME COMMAND...: the blocks in one chunk per core.
run() {
  local name=$1
  shift
  local start=$SECONDS
  seq 0 "$jobs" | awk -v jobs="$jobs" '$1 < jobs {
      printf "%d %d\n", int($1 * 256 / jobs), int(($1 + 1) * 256 / jobs) }' |
    xargs -P "$jobs" -L 1 "$@" >"$out/$name.unsorted"
  sort "$out/$name.unsorted" >"$out/$name"
  echo "$name: $(wc -l <"$out/$name") blocks in $((SECONDS - start)) s on $jobs cores"
}
run native "$native"
run web node --no-experimental-fetch "$web"
if cmp -s "$out/native" "$out/web"; then
  echo "all 256 block digests identical"
  exit 0
fi
echo "the web build's texts differ from the native build's (block, digest):"
diff "$out/native" "$out/web" || true
exit 1
