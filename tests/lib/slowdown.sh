#!/usr/bin/env bash
# Measures how much slower programs run under the emulator than natively, by
# running the same probe (slowdown_probe.cpp) both ways, and writes the
# factor, a whole number of at least 1, to OUT for the tests that allow a
# time (form1_tests' freeze allowance).
# Usage: slowdown.sh OUT NATIVE-PROBE [EMULATOR...] PROBE
set -euo pipefail
out=$1
native=$2
shift 2
read -r native_us _ < <("$native")
read -r emulated_us _ < <("$@")
factor=$(( (emulated_us + native_us - 1) / native_us ))
[ "$factor" -ge 1 ] || factor=1
echo "the emulator's slowdown: $factor (the probe natively $native_us us, emulated $emulated_us us)"
echo "$factor" >"$out"
