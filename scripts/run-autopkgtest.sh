#!/bin/bash
# Runs the package's autopkgtests (debian/tests/) against the built package
# in the root this runs in, as Debian's CI runs them: autopkgtest installs
# the package and each test's Depends, then runs the tests on this testbed
# (autopkgtest-virt-null). Run inside a fresh copy of a release's root by
# scripts/test-releases.sh (pbuilder execute).
# Usage: run-autopkgtest.sh DEB SOURCE-TREE OUTPUT-DIR [APT-OPTION...]
set -euo pipefail
deb=$1
tree=$2
output=$3
shift 3
export DEBIAN_FRONTEND=noninteractive
apt-get "$@" -q update
apt-get "$@" -q -y --no-install-recommends install autopkgtest
rm -rf "$output"
# The apt options reach the testbed's apt through its configuration.
if [ $# -gt 0 ]; then
  printf '%s\n' "$@" | sed -n 's/^\(Acquire::[^=]*\)=\(.*\)$/\1 "\2";/p' >/etc/apt/apt.conf.d/90run-autopkgtest
fi
autopkgtest --output-dir "$output" "$deb" "$tree" -- null
