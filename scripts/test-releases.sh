#!/usr/bin/env bash
# Builds the Debian package from the working tree as Debian's builders do: in
# a clean root of each release that holds only the build-essential set and
# debian/control's Build-Depends, with the tests that the build runs, made and
# entered by pbuilder. By default, side by side, these lanes (RELEASE/ARCH):
#   bookworm/amd64 bookworm/arm64   Debian 12
#   trixie/amd64 trixie/arm64       Debian 13
#   sid/amd64                       Debian unstable, where Debian's uploads go
# An arm64 lane cross-builds in the amd64 root (pbuilder --host-arch) and runs
# the build's tests, the golden digits among them, under qemu, which the
# kernel's binfmt_misc starts for every arm64 program.
# Usage: scripts/test-releases.sh OUT-DIR [RELEASE[/ARCH]...]
#
# Everything lives under OUT-DIR, nothing in /var/cache or the home folder:
#   source/                  the source package (.dsc), made from the working tree
#   RELEASE/base.tgz         the clean root, made once and brought up to date on
#                            later runs; base-arm64.tgz, an arm64 one for the
#                            tests of the installed arm64 package
#   RELEASE/aptcache*/       the packages fetched, kept for the next run
#   RELEASE/ARCH/result/     the .deb files, .buildinfo and .changes
#   RELEASE/ARCH/autopkgtest/  what autopkgtest wrote
#   RELEASE/build/           where pbuilder unpacks the roots; empty after a run
#   RELEASE/root*.log, RELEASE/ARCH/*.log   what each step printed
# Each lane builds the package with its tests, runs its autopkgtests
# (debian/tests) against it installed in a fresh root of its architecture,
# and, for amd64, piuparts.
# Each root is made from this machine's own apt sources: the archive that
# serves this machine's release serves the others too, under their names.
# Needs root (pbuilder mounts and enters the roots; binfmt_misc is the
# kernel's).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "make test-releases needs root, to make and enter the Debian roots: sudo make test-releases" >&2
  exit 1
fi
[ $# -ge 1 ] || { echo "usage: $0 OUT-DIR [RELEASE[/ARCH]...]" >&2; exit 2; }
source_dir=$(realpath "$(dirname "$0")/..")
mkdir -p "$1"
out=$(realpath "$1")
shift
# A release alone stands for its two lanes.
[ $# -gt 0 ] || set -- bookworm/amd64 bookworm/arm64 trixie/amd64 trixie/arm64 sid/amd64
lanes=()
for lane in "$@"; do
  if [[ "$lane" == */* ]]; then lanes+=("$lane"); else lanes+=("$lane/amd64" "$lane/arm64"); fi
done

declare -A release_names=([bookworm]="Debian 12" [trixie]="Debian 13" [sid]="Debian unstable")
releases=()
arm64=no
for lane in "${lanes[@]}"; do
  release=${lane%/*}
  [ -n "${release_names[$release]:-}" ] || { echo "$0: unknown release: $release" >&2; exit 2; }
  case "${lane#*/}" in
    amd64) ;;
    arm64) arm64=yes ;;
    *) echo "$0: unknown architecture: ${lane#*/} (amd64 or arm64)" >&2; exit 2 ;;
  esac
  [[ " ${releases[*]} " == *" $release "* ]] || releases+=("$release")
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
upstream=${version%-*}
(cd "$out/source" && dpkg-source --build "decay-calc-$upstream" >/dev/null)
dsc="$out/source/decay-calc_$version.dsc"

# pbuilder reads ~/.pbuilderrc: an empty home folder of its own keeps the
# caller's out, and nothing is written into the caller's.
mkdir -p "$out/home"

write_config() {  # write_config RELEASE ARCH FILE [ROOT-ARCH]
  local release=$1 arch=$2 file=$3 root_arch=${4:-amd64} dir=$out/$1 other="" uri
  local options="parallel=$(nproc)" base=base.tgz cache=aptcache
  # Unstable has no -updates or -security suites.
  if [ "$release" != sid ]; then
    uri=$(archive_for -updates)
    [ -z "$uri" ] || other="deb $uri $release-updates main"
    uri=$(archive_for -security)
    [ -z "$uri" ] || other="${other:+$other|}deb $uri $release-security main"
  fi
  # Every setting that the machine's /etc/pbuilderrc might also make is made
  # here, so that the root is the same on every machine.
  # A root of another architecture than amd64 (for the tests of the installed
  # package) has a tarball and a cache of its own; qemu runs its programs.
  if [ "$root_arch" != amd64 ]; then base=base-$root_arch.tgz; cache=aptcache-$root_arch; fi
  cat >"$file" <<CONFIG
DISTRIBUTION=$release
ARCHITECTURE=$root_arch
MIRRORSITE=$main_archive
OTHERMIRROR="$other"
COMPONENTS=main
BASETGZ=$dir/$base
BUILDPLACE=$dir/build
APTCACHE=$dir/$cache
APTCACHEHARDLINK=yes
BUILDRESULT=$dir/$arch/result
HOOKDIR=
BINDMOUNTS=
EXTRAPACKAGES=
DEBOOTSTRAPOPTS=(--variant=buildd --force-check-gpg)
DEBBUILDOPTS=-b
USENETWORK=no
PBUILDERSATISFYDEPENDSCMD=/usr/lib/pbuilder/pbuilder-satisfydepends-apt
CONFIG
  # The copy of unstable that this machine's archive serves can be older
  # than its Release file's Valid-Until: a test build takes it all the same.
  [ "$release" != sid ] || echo 'APTGETOPT=(-o Acquire::Check-Valid-Until=false)' >>"$file"
  if [ "$arch" != amd64 ]; then
    # pbuilder sets up the cross build (the foreign architecture, the cross
    # compilers) but, told so, leaves the tests on: qemu runs the arm64
    # programs that they start.
    # qemu emulates the Raspberry Pi 5's core (Cortex-A76), which has no
    # pointer authentication: its default CPU has, and emulates it so slowly
    # that Debian 13's arm64 build, made with -mbranch-protection=standard,
    # ran its tests five times slower than Debian 12's.
    cat >>"$file" <<CONFIG
NO_AUTO_CROSS=yes
export DEB_BUILD_PROFILES=cross
export QEMU_CPU=cortex-a76
CONFIG
    options="$options crossbuildcanrunhostbinaries"
  fi
  echo "export DEB_BUILD_OPTIONS=\"$options\"" >>"$file"
  [ -z "$proxy" ] || echo "export http_proxy=$proxy" >>"$file"
}

# arm64 programs run through qemu-user, which the kernel starts for them
# (binfmt_misc) in the roots too: the handler is registered with the F flag,
# so the kernel holds the emulator open and a root needs no copy of it. What
# this script mounts or registers, it takes back at the end.
binfmt=/proc/sys/fs/binfmt_misc
binfmt_mounted=no
binfmt_registered=no
binfmt_ready() {  # prints why not, where arm64 programs cannot be run
  if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
      { echo "the kernel lets no binfmt_misc be mounted here, so qemu cannot run the arm64 tests"; return 1; }
    binfmt_mounted=yes
  fi
  if [ ! -e "$binfmt/qemu-aarch64" ]; then
    cat /usr/lib/binfmt.d/qemu-aarch64.conf >"$binfmt/register" 2>/dev/null ||
      { echo "the kernel refuses qemu's binfmt handler for aarch64, so the arm64 tests cannot run"; return 1; }
    binfmt_registered=yes
  fi
  grep -qx enabled "$binfmt/qemu-aarch64" && grep -q '^flags:.*F' "$binfmt/qemu-aarch64" ||
    { echo "the binfmt handler qemu-aarch64 is disabled, or not registered with the F flag that a root needs"; return 1; }
}
binfmt_release() {
  [ "$binfmt_registered" = no ] || echo -1 >"$binfmt/qemu-aarch64" || true
  [ "$binfmt_mounted" = no ] || umount "$binfmt" || true
}

# A release's root, made or brought up to date once for its lanes: the amd64
# one, in which every lane builds, or the arm64 one for the tests of the
# installed arm64 package.
root() {  # root RELEASE [ARCH]
  local release=$1 arch=${2:-amd64} dir=$out/$1 base=base.tgz name=root
  [ "$arch" = amd64 ] || { base=base-$arch.tgz; name=root-$arch; }
  mkdir -p "$dir/aptcache"
  [ "$arch" = amd64 ] || mkdir -p "$dir/aptcache-$arch"
  write_config "$release" amd64 "$dir/$name.pbuilderrc" "$arch"
  export HOME=$out/home
  if [ -f "$dir/$base" ]; then
    pbuilder update --configfile "$dir/$name.pbuilderrc" --override-config >"$dir/$name.log" 2>&1 ||
      { echo "the $arch root could not be brought up to date: $dir/$name.log"; return 1; }
  else
    pbuilder create --configfile "$dir/$name.pbuilderrc" >"$dir/$name.log" 2>&1 ||
      { echo "the $arch root could not be made: $dir/$name.log"; return 1; }
  fi
}

# One lane: the package built in a copy of its release's root. Its output
# goes to its own logs.
lane() {  # lane RELEASE ARCH ROOT-SECONDS
  local release=$1 arch=$2 dir=$out/$1/$2 started=$SECONDS cross=() root_pid=""
  mkdir -p "$dir/result"
  rm -f "$dir"/result/decay-calc*_"$version"_*
  write_config "$release" "$arch" "$dir/pbuilderrc"
  export HOME=$out/home
  if [ "$arch" != amd64 ]; then
    cross=(--host-arch "$arch")
    # The root for the installed package's tests is made meanwhile.
    root "$release" "$arch" >"$dir/root.summary" 2>&1 &
    root_pid=$!
  fi
  pbuilder build --configfile "$dir/pbuilderrc" "${cross[@]}" "$dsc" >"$dir/build.log" 2>&1 ||
    { echo "build failed after $((SECONDS - started)) s: $dir/build.log"; return 1; }
  local built=$SECONDS
  # The tests ran: dh_auto_test's ctest said so (a nocheck that slipped in
  # would build without them), the golden digits among them.
  local passed
  passed=$(grep -o '100% tests passed, 0 tests failed out of [0-9]*' "$dir/build.log" | tail -n 1)
  [ -n "$passed" ] || { echo "the build ran no tests: $dir/build.log"; return 1; }
  grep -q 'formula_stride_golden .*Passed' "$dir/build.log" ||
    { echo "the build did not hold the digits to the golden file: $dir/build.log"; return 1; }
  [ -f "$dir/result/decay-calc_${version}_$arch.deb" ] ||
    { echo "the build gave no decay-calc_${version}_$arch.deb: $dir/build.log"; return 1; }
  # What it was built with, from the .buildinfo.
  local buildinfo qt gcc
  buildinfo=$dir/result/decay-calc_${version}_$arch.buildinfo
  qt=$(grep -o ' qt6-base-dev[:a-z0-9]* (= [^)]*)' "$buildinfo" | head -n 1 | sed 's/.*= //; s/)//')
  gcc=$(grep -o ' gcc-[0-9]*[-a-z0-9]* (= [^)]*)' "$buildinfo" | head -n 1 | sed 's/^ //; s/ (= / /; s/)//')
  # The tests of the installed package (debian/tests), in a fresh copy of
  # the root of its architecture, where autopkgtest installs it.
  if [ -n "$root_pid" ] && ! wait "$root_pid"; then cat "$dir/root.summary"; return 1; fi
  local base=$out/$release/base.tgz apt=() tested
  [ "$arch" = amd64 ] || base=$out/$release/base-$arch.tgz
  [ "$release" != sid ] || apt=(-o Acquire::Check-Valid-Until=false)
  pbuilder execute --configfile "$dir/pbuilderrc" --basetgz "$base" --bindmounts "$dir $out/source" \
      -- "$source_dir/scripts/run-autopkgtest.sh" "$dir/result/decay-calc_${version}_$arch.deb" \
      "$out/source/decay-calc-$upstream" "$dir/autopkgtest" "${apt[@]}" >"$dir/autopkgtest.log" 2>&1 ||
    { echo "the installed package's tests failed: $dir/autopkgtest.log"; return 1; }
  tested=$(awk '$2 ~ /^(PASS|FAIL|SKIP|FLAKY)$/ { printf "%s%s %s", sep, $1, $2; sep = ", " }' \
    "$dir/autopkgtest/summary")
  # Install, removal and purge as Debian's QA checks them (piuparts), on a
  # clean copy of the root: amd64's, as piuparts runs no foreign root.
  local piuparts=""
  if [ "$arch" = amd64 ]; then
    local piuparts_options=(--basetgz "$base" --keep-sources-list --no-upgrade-test
      --distribution "$release" --tmpdir "$dir/piuparts")
    mkdir -p "$dir/piuparts"
    # Unstable's debconf leaves a folder of its own behind, which Debian
    # 12's piuparts does not know to ignore.
    [ "$release" != sid ] ||
      piuparts_options+=(--no-check-valid-until --ignore=/var/cache/debconf/tmp.ci/)
    piuparts "${piuparts_options[@]}" "$dir/result/decay-calc_${version}_$arch.deb" \
      >"$dir/piuparts.log" 2>&1 || { echo "piuparts failed: $dir/piuparts.log"; return 1; }
    piuparts="; piuparts passed"
  fi
  # Under emulation, how much slower the tests ran, as they measured it.
  local slowdown=""
  [ "$arch" = amd64 ] ||
    slowdown="; under qemu $(grep -o "the emulator's slowdown: [0-9]*" "$dir/build.log" | tail -n 1 |
      sed 's/.*: //') times slower"
  echo "passed in $((SECONDS - started)) s after the root's $3 s" \
    "(build $((built - started)) s, installed $((SECONDS - built)) s);" \
    "${passed##* } tests passed; Qt $qt, $gcc$slowdown; autopkgtest: $tested$piuparts"
}

# A release: its root, then its lanes side by side.
release_lanes() {  # release_lanes RELEASE
  local release=$1 started=$SECONDS arch pids=() status=0 lane
  local summary
  if ! summary=$(root "$release"); then
    for lane in "${lanes[@]}"; do
      [ "${lane%/*}" != "$release" ] || echo "$summary" >"$out/$lane/summary"
    done
    return 1
  fi
  for lane in "${lanes[@]}"; do
    [ "${lane%/*}" = "$release" ] || continue
    arch=${lane#*/}
    if [ "$arch" = arm64 ] && [ -s "$out/binfmt.why" ]; then
      cp "$out/binfmt.why" "$out/$lane/summary"
      status=1
      continue
    fi
    lane "$release" "$arch" $((SECONDS - started)) >"$out/$lane/summary" 2>&1 &
    pids+=("$!")
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  return "$status"
}

# Whatever happens, nothing is left running in a root or mounted under
# OUT-DIR, and no unpacked root stays behind.
release_pids=()
sweep() {
  local pid pids root mounts mount tries
  for pid in "${release_pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for pid in "${release_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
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
  # pbuilder's roots, and those of piuparts (in each amd64 lane).
  for release in "${releases[@]}"; do
    if ! awk -v out="$out/" 'index($5, out) == 1 { exit 1 }' /proc/self/mountinfo; then
      echo "$0: something is still mounted under $out: the roots in $out/$release are kept" >&2
    else
      rm -rf --one-file-system "$out/$release/build" "$out/$release"/*/piuparts
    fi
  done
  binfmt_release
}
trap sweep EXIT
trap 'echo "Interrupted: ending the builds." >&2; exit 130' INT
trap 'echo "Stopped: ending the builds." >&2; exit 143' TERM

# binfmt_misc is made ready here, where sweep can take it back; a lane that
# needs it and finds it not ready fails with the line that says why.
: >"$out/binfmt.why"
[ "$arm64" = no ] || binfmt_ready >"$out/binfmt.why" || true

# Each release in a process group of its own (job control), so that a whole
# release and its lanes can be ended at once.
set -m
started=$SECONDS
for lane in "${lanes[@]}"; do mkdir -p "$out/$lane"; rm -f "$out/$lane/summary"; done
for release in "${releases[@]}"; do
  echo "${release_names[$release]} ($release): building in a clean root; logs in $out/$release"
  [ "$release" != sid ] ||
    echo "  (its apt accepts a Release file past its Valid-Until: this machine's copy of unstable is older than that)"
  release_lanes "$release" >"$out/$release/release.log" 2>&1 &
  release_pids+=("$!")
done
status=0
for i in "${!releases[@]}"; do
  wait "${release_pids[$i]}" || status=1
done
release_pids=()
for lane in "${lanes[@]}"; do
  echo "${release_names[${lane%/*}]} (${lane%/*}) ${lane#*/}: $(cat "$out/$lane/summary" 2>/dev/null || echo "did not run")"
  grep -q '^passed' "$out/$lane/summary" 2>/dev/null || status=1
done
if [ "$status" -ne 0 ]; then
  for lane in "${lanes[@]}"; do
    grep -q '^passed' "$out/$lane/summary" 2>/dev/null && continue
    # A lane that binfmt_misc kept from starting has said why: no log of its own.
    [ "${lane#*/}" = amd64 ] || [ ! -s "$out/binfmt.why" ] || continue
    log=$(ls -t "$out/$lane"/*.log "$out/${lane%/*}"/root.log 2>/dev/null | head -n 1)
    [ -z "$log" ] || { echo "--- the end of $log:"; tail -n 40 "$log"; }
  done
fi
echo "All lanes: $((SECONDS - started)) s"
exit "$status"
