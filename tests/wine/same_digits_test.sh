#!/usr/bin/env bash
# The same digits on Windows: a stride of inputs through both formulas, built
# natively and for Windows (where mingw's own log and pow are linked), must
# give the same field texts and failures.
# Usage: same_digits_test.sh NATIVE-PROGRAM WINE-RUN WINDOWS-PROGRAM
set -euo pipefail
native=$("$1")
windows=$("$2" "$3" | tr -d '\r')
if [ "$native" = "$windows" ]; then
  echo "$(wc -l <<<"$native") digests identical:"
  tail -n 2 <<<"$native"
  exit 0
fi
echo "the Windows build differs from the native one (block, count, digest):"
diff <(echo "$native") <(echo "$windows") || true
exit 1
