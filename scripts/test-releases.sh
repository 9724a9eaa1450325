#!/usr/bin/env bash
# Builds the Debian package from the working tree as Debian's builders do: in
# a clean root of each release that holds only the build-essential set and
# debian/control's Build-Depends, with the tests that the build runs, made and
# entered by pbuilder. Debian 12 (bookworm) and Debian 13 (trixie) by default,
# side by side.
# Usage: scripts/test-releases.sh OUT-DIR [RELEASE...]
#
# Everything lives under OUT-DIR, nothing in /var/cache or the home folder:
#   source/             the source package (.dsc), made from the working tree
#   RELEASE/base.tgz    the clean root, made once and brought up to date on
#                       later runs
#   RELEASE/aptcache/   the packages fetched, kept for the next run
#   RELEASE/result/     the .deb files, .buildinfo and .changes
#   RELEASE/build/      where pbuilder unpacks the root; empty after a run
#   RELEASE/*.log       what each step printed
# Each root is made from this machine's own apt sources: the archive that
# serves this machine's release serves the other one too, under its name.
# Needs root (pbuilder mounts and enters the roots).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "make test-releases needs root, to make and enter the Debian roots: sudo make test-releases" >&2
  exit 1
fi
[ $# -ge 1 ] || { echo "usage: $0 OUT-DIR [RELEASE...]" >&2; exit 2; }
source_dir=$(realpath "$(dirname "$0")/..")
mkdir -p "$1"
out=$(realpath "$1")
shift
releases=("$@")
[ ${#releases[@]} -gt 0 ] || releases=(bookworm trixie)

declare -A release_names=([bookworm]="Debian 12" [trixie]="Debian 13")
for release in "${releases[@]}"; do
  [ -n "${release_names[$release]:-}" ] || { echo "$0: unknown release: $release" >&2; exit 2; }
done

"$source_dir/scripts/install-deps.sh" releases

# This machine's Debian archives, as apt reads them (one-line and deb822
# files alike): "URI SUITE" for each source of component main. The suites of
# this machine's release ("bookworm", "bookworm-updates",
# "bookworm-security") name the same archives for another release.
host_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mapfile -t sources < <(apt-get indextargets --no-release-info \
    --format '$(TARGET_OF) $(IDENTIFIER) $(COMPONENT) $(REPO_URI) $(RELEASE)' |
  awk -v host="$host_release" '$1 == "deb" && $2 == "Packages" && $3 == "main" &&
      ($5 == host || $5 == host "-updates" || $5 == host "-security") { print $4, $5 }' | sort -u)
archive_for() {  # archive_for SUFFIX: the URI that serves $host_release$SUFFIX
  local line
  for line in "${sources[@]}"; do
    if [ "${line#* }" = "$host_release$1" ]; then echo "${line%% *}"; return; fi
  done
}
main_archive=$(archive_for "")
if [ -z "$host_release" ] || [ -z "$main_archive" ]; then
  echo "$0: this machine's apt sources name no Debian archive for its release (${host_release:-unknown}) with component main" >&2
  exit 1
fi
# A proxy that apt uses here is used by debootstrap and by apt in the roots.
proxy=$(apt-config dump --format '%v%n' Acquire::http::Proxy | head -n 1)

# The source package, from the project's files as git knows them.
rm -rf "$out/source"
"$source_dir/scripts/build-deb.sh" --prepare "$out/source"
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
(cd "$out/source" && dpkg-source --build "decay-calc-$version" >/dev/null)
dsc="$out/source/decay-calc_$version.dsc"

# pbuilder reads ~/.pbuilderrc: an empty home folder of its own keeps the
# caller's out, and nothing is written into the caller's.
mkdir -p "$out/home"

write_config() {  # write_config RELEASE DIR
  local release=$1 dir=$2 other="" uri
  uri=$(archive_for -updates)
  [ -z "$uri" ] || other="deb $uri $release-updates main"
  uri=$(archive_for -security)
  [ -z "$uri" ] || other="${other:+$other|}deb $uri $release-security main"
  # Every setting that the machine's /etc/pbuilderrc might also make is made
  # here, so that the root is the same on every machine.
  cat >"$dir/pbuilderrc" <<EOF
DISTRIBUTION=$release
MIRRORSITE=$main_archive
OTHERMIRROR="$other"
COMPONENTS=main
BASETGZ=$dir/base.tgz
BUILDPLACE=$dir/build
APTCACHE=$dir/aptcache
APTCACHEHARDLINK=yes
BUILDRESULT=$dir/result
HOOKDIR=
BINDMOUNTS=
EXTRAPACKAGES=
DEBOOTSTRAPOPTS=(--variant=buildd --force-check-gpg)
DEBBUILDOPTS=-b
USENETWORK=no
PBUILDERSATISFYDEPENDSCMD=/usr/lib/pbuilder/pbuilder-satisfydepends-apt
export DEB_BUILD_OPTIONS="parallel=$(nproc)"
EOF
  [ -z "$proxy" ] || echo "export http_proxy=$proxy" >>"$dir/pbuilderrc"
}

# One release's lane: its root made or brought up to date, then the package
# built in a copy of it. Its output goes to its own logs.
lane() {  # lane RELEASE
  local release=$1 dir=$out/$1 started step_started
  mkdir -p "$dir/aptcache" "$dir/result"
  write_config "$release" "$dir"
  rm -f "$dir"/result/decay-calc*_"$version"_*
  started=$SECONDS
  export HOME=$out/home
  if [ -f "$dir/base.tgz" ]; then
    pbuilder update --configfile "$dir/pbuilderrc" --override-config >"$dir/root.log" 2>&1 ||
      { echo "root could not be brought up to date: $dir/root.log"; return 1; }
  else
    pbuilder create --configfile "$dir/pbuilderrc" >"$dir/root.log" 2>&1 ||
      { echo "root could not be made: $dir/root.log"; return 1; }
  fi
  step_started=$SECONDS
  pbuilder build --configfile "$dir/pbuilderrc" "$dsc" >"$dir/build.log" 2>&1 ||
    { echo "build failed after $((SECONDS - started)) s: $dir/build.log"; return 1; }
  # The tests ran: dh_auto_test's ctest said so (a nocheck that slipped in
  # would build without them).
  local passed
  passed=$(grep -o '100% tests passed, 0 tests failed out of [0-9]*' "$dir/build.log" | tail -n 1)
  [ -n "$passed" ] || { echo "the build ran no tests: $dir/build.log"; return 1; }
  # What it was built with, from the .buildinfo.
  local buildinfo qt gcc
  buildinfo=$(ls "$dir"/result/decay-calc_"$version"_*.buildinfo)
  qt=$(grep -o ' qt6-base-dev (= [^)]*)' "$buildinfo" | sed 's/.*= //; s/)//')
  gcc=$(grep -o ' gcc-[0-9]* (= [^)]*)' "$buildinfo" | head -n 1 | sed 's/^ //; s/ (= / /; s/)//')
  echo "passed in $((SECONDS - started)) s (root $((step_started - started)) s, build $((SECONDS - step_started)) s);" \
    "${passed##* } tests passed; Qt $qt, $gcc"
}

# Whatever happens, nothing is left running in a root or mounted under
# OUT-DIR, and no unpacked root stays behind.
lane_pids=()
sweep() {
  local pid pids root mounts mount tries
  for pid in "${lane_pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for pid in "${lane_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for tries in 1 2 3; do
    pids=()
    for root in /proc/[0-9]*/root; do
      [[ "$(readlink "$root" 2>/dev/null)" == "$out"/* ]] || continue
      pid=${root#/proc/}; pids+=("${pid%/root}")
    done
    [ ${#pids[@]} -gt 0 ] || break
    kill "-$([ "$tries" -lt 3 ] && echo TERM || echo KILL)" "${pids[@]}" 2>/dev/null || true
    sleep 1
  done
  mapfile -t mounts < <(awk -v out="$out/" 'index($5, out) == 1 { print $5 }' /proc/self/mountinfo | sort -r)
  for mount in "${mounts[@]}"; do
    mount=$(printf '%b' "$mount")
    umount "$mount" 2>/dev/null || umount -l "$mount" || true
  done
  for release in "${releases[@]}"; do
    if [ -d "$out/$release/build" ] &&
       ! awk -v out="$out/" 'index($5, out) == 1 { exit 1 }' /proc/self/mountinfo; then
      echo "$0: something is still mounted under $out: $out/$release/build is kept" >&2
    elif [ -d "$out/$release/build" ]; then
      rm -rf --one-file-system "$out/$release/build"
    fi
  done
}
trap sweep EXIT
trap 'echo "Interrupted: ending the builds." >&2; exit 130' INT
trap 'echo "Stopped: ending the builds." >&2; exit 143' TERM

# Each lane in a process group of its own (job control), so that a whole
# lane can be ended at once.
set -m
started=$SECONDS
for release in "${releases[@]}"; do
  mkdir -p "$out/$release"
  echo "${release_names[$release]} ($release): building in a clean root; logs in $out/$release"
  lane "$release" >"$out/$release/summary" 2>&1 &
  lane_pids+=("$!")
done
status=0
for i in "${!releases[@]}"; do
  wait "${lane_pids[$i]}" || status=1
done
lane_pids=()
for release in "${releases[@]}"; do
  echo "${release_names[$release]} ($release): $(cat "$out/$release/summary")"
done
if [ "$status" -ne 0 ]; then
  for release in "${releases[@]}"; do
    grep -q '^passed' "$out/$release/summary" && continue
    log=$(ls -t "$out/$release"/build.log "$out/$release"/root.log 2>/dev/null | head -n 1)
    [ -z "$log" ] || { echo "--- the end of $log:"; tail -n 40 "$log"; }
  done
fi
echo "All releases: $((SECONDS - started)) s"
exit "$status"
