#!/usr/bin/env bash
# The same digits on Windows and on the web: a stride of inputs through both
# formulas, built natively and for Windows (where mingw's own log and pow are
# linked) or WebAssembly (musl's), must give the same field texts and failures.
# Usage: same_digits_test.sh NATIVE-PROGRAM RUNNER... OTHER-PROGRAM
# (the runner: the Wine wrapper, or node and its options)
set -euo pipefail
native=$("$1")
shift
other=$("$@" | tr -d '\r')
if [ "$native" = "$other" ]; then
  echo "$(wc -l <<<"$native") digests identical:"
  tail -n 2 <<<"$native"
  exit 0
fi
echo "$(basename "${!#}") differs from the native build (block, count, digest):"
diff <(echo "$native") <(echo "$other") || true
exit 1
