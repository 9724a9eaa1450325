#!/usr/bin/env bash
# Builds what a release hands out, afresh from this tree, into OUT-DIR
# (build-release by default), each file by the project's own make target:
#   decay-calc_V.dsc, decay-calc_U.orig.tar.xz, decay-calc_V.debian.tar.xz
#                                           the Debian source package (dpkg-source,
#                                           3.0 (quilt)): U is the program's version,
#                                           V Debian's (U-1); the upstream tarball is
#                                           the tree without debian/
#   decay-calc_V_amd64.deb, decay-calc-dbgsym_V_amd64.deb
#                                           the Debian package (make package)
#   decay-calc_V_arm64.deb, decay-calc-dbgsym_V_arm64.deb
#                                           the same for arm64, cross-built
#                                           (make package-arm64)
#   decay-calc-U-setup.exe, decay-calc-U-win64.zip
#                                           the Windows program (make windows-package)
#   decay-calc.html                         the web page (make web)
#   web/                                    its hosted copy, a folder to publish
#                                           (make web): the page, its manifest,
#                                           icons and service worker
#   decay-calc-U-decay-calc.exe.p7s, decay-calc-U-uninstall.exe.p7s,
#   decay-calc-U-setup.exe.p7s              the Windows files' Authenticode
#                                           signatures alone, where they are signed
#   decay-calc_V_toolchain.txt              the Debian release and the versions of
#                                           the packages that built them
#   SHA256SUMS                              their checksums, as sha256sum writes them
#   SHA256SUMS.asc                          its OpenPGP signature, given GPG_KEY
#   winget/, decay-calc.json                the winget and Scoop manifests, given
#                                           RELEASE_URL (scripts/windows-manifests.py)
# The builds themselves are kept in OUT-DIR/work.
#
# The same source gives the same bytes wherever, whenever and by whomever it
# is built: every time written into a file is SOURCE_DATE_EPOCH, the time of
# debian/changelog's newest entry, as Debian takes it; the builder's own
# settings that would change what is built (the maintainer, the publisher and
# the addresses that make package and the Windows build take from the
# environment) are left out, so that a release is what its commit holds.
# The Windows program is signed before it is packed, the uninstaller as it
# is packed, the installer last (packaging/windows/sign.sh). A signature
# holds its time and time stamp, so signing again never gives the same
# bytes; the signatures alone, attached to a rebuild (SIGNATURES), do.
# Usage: scripts/release.sh [OUT-DIR]
#   MAKE   the make to run the targets with (make's own, from the Makefile)
#   SIGN_CERT, SIGN_KEY, SIGN_TIMESTAMP_URL, SIGNATURES, SIGN_CA_FILE,
#   GPG_KEY, RELEASE_URL
#          the release's settings, as the Makefile describes them
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
out=$(realpath -m "${1:-$source_dir/build-release}")
make_cmd=${MAKE:-make}
cd "$source_dir"
# The folder is emptied first: never the tree, or a folder that holds it.
if [[ "$source_dir/" == "${out%/}/"* ]]; then
  echo "$0: $out holds the source tree: give another folder" >&2
  exit 2
fi
# What every target below needs (dpkg-parsechangelog first of all).
scripts/install-deps.sh package package-arm64 windows windows-package web

# Paths as make was given them, from the tree's top.
absolute() { [ -z "$1" ] || realpath -e "$1"; }
sign_cert=$(absolute "${SIGN_CERT:-}")
sign_key=$(absolute "${SIGN_KEY:-}")
signatures=$(absolute "${SIGNATURES:-}")
sign_ca_file=$(absolute "${SIGN_CA_FILE:-}")
sign_timestamp_url=${SIGN_TIMESTAMP_URL:-}
gpg_key=${GPG_KEY:-}
release_url=${RELEASE_URL:-}
if [ -n "$sign_cert" ] && [ -n "$sign_key" ]; then
  windows_signing="signed with $sign_cert${sign_timestamp_url:+, time-stamped by $sign_timestamp_url}"
elif [ -n "$sign_cert$sign_key" ]; then
  echo "$0: SIGN_CERT and SIGN_KEY go together" >&2
  exit 2
elif [ -n "$signatures" ]; then
  windows_signing="given the signatures in $signatures"
else
  windows_signing=""
fi
if [ -n "$release_url" ] && [[ "$release_url" != */ ]]; then
  echo "$0: RELEASE_URL should end in /: $release_url" >&2
  exit 2
fi

unset DEBFULLNAME DEBEMAIL DECAY_HOMEPAGE_URL DECAY_SCREENSHOT_URL
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}  # the program's own version, without Debian's revision

if git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
   [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "$0: note: the tree has changes that are not committed; this release is not of a commit" >&2
fi

rm -rf "$out"
work=$out/work
mkdir -p "$work"

# The Debian source package, from the same copy of the tree that make package
# builds from (its files' modes and dates already made the same for every
# builder). dpkg-source sorts the tarball and gives it owner 0.
scripts/build-deb.sh --prepare "$work/source"
echo "No public address is set (DECAY_HOMEPAGE_URL), so the source package has no debian/watch or debian/upstream/metadata."
(cd "$work/source" && dpkg-source --build "decay-calc-$upstream")

"$make_cmd" --no-print-directory package BUILD_DIR="$work/deb"
"$make_cmd" --no-print-directory package-arm64 BUILD_DIR="$work/deb"
"$make_cmd" --no-print-directory windows-package WINDOWS_DIR="$work/windows" RELEASE_SETTINGS=/dev/null \
  SIGN_CERT="$sign_cert" SIGN_KEY="$sign_key" SIGN_TIMESTAMP_URL="$sign_timestamp_url" \
  SIGNATURES="$signatures" SIGN_CA_FILE="$sign_ca_file"
"$make_cmd" --no-print-directory web WEB_DIR="$work/web"

# In SHA256SUMS's order, which is the order in which make test-reproducible
# looks for the first file that differs: the zip before the installer, as
# diffoscope can look inside a zip (at the program in it) and not inside an
# installer.
files=(
  "$work/source/decay-calc_$version.dsc"
  "$work/source/decay-calc_$upstream.orig.tar.xz"
  "$work/source/decay-calc_$version.debian.tar.xz"
  "$work/deb/package/decay-calc_${version}_amd64.deb"
  "$work/deb/package/decay-calc-dbgsym_${version}_amd64.deb"
  "$work/deb/package-arm64/decay-calc_${version}_arm64.deb"
  "$work/deb/package-arm64/decay-calc-dbgsym_${version}_arm64.deb"
  "$work/windows/decay-calc-$upstream-win64.zip"
  "$work/windows/decay-calc-$upstream-setup.exe"
)
if [ -n "$windows_signing" ]; then
  for signed in decay-calc.exe uninstall.exe setup.exe; do
    files+=("$work/windows/signatures/decay-calc-$upstream-$signed.p7s")
  done
fi
files+=("$work/web/decay-calc.html")
# The hosted copy's files, by name in the C locale's order.
[ -d "$work/web/web" ] || { echo "$0: $work/web/web was not built" >&2; exit 1; }
while IFS= read -r name; do
  files+=("$work/web/web/$name")
done < <(find "$work/web/web" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
# What made the files: the bytes are the same only from the same compilers
# and libraries, so the Debian release and the versions of the packages that
# make the bytes go with them.
toolchain=$work/decay-calc_${version}_toolchain.txt
{
  echo "Debian $(cat /etc/debian_version) ($(dpkg --print-architecture))"
  dpkg-query -W -f '${binary:Package} ${Version}\n' dpkg-dev debhelper cmake ninja-build g++ \
    qt6-base-dev qt6-base-private-dev libwayland-dev libglib2.0-dev libfast-float-dev scdoc \
    g++-aarch64-linux-gnu qt6-base-dev:arm64 qt6-base-private-dev:arm64 libwayland-dev:arm64 \
    libglib2.0-dev:arm64 \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev nsis zip \
    osslsigncode emscripten nodejs xz-utils python3 zlib1g
} >"$toolchain"
files+=("$toolchain")
names=()
mkdir "$out/web"
for file in "${files[@]}"; do
  [ -f "$file" ] || { echo "$0: $file was not built" >&2; exit 1; }
  # Each file at the top, the hosted copy's in its folder.
  case $file in
    "$work/web/web/"*) name=web/${file##*/} ;;
    *) name=${file##*/} ;;
  esac
  cp "$file" "$out/$name"
  names+=("$name")
done
(cd "$out" && sha256sum -- "${names[@]}" >SHA256SUMS)
echo "The release, in $out:"
(cd "$out" && cat SHA256SUMS)

# What is said once of each setting that was not given.
if [ -n "$windows_signing" ]; then
  echo "The Windows files are $windows_signing."
else
  echo "The Windows files are unsigned: no SIGN_CERT and SIGN_KEY, nor SIGNATURES, given."
fi
if [ -n "$gpg_key" ]; then
  scripts/sign-sha256sums.sh "$gpg_key" "$out/SHA256SUMS"
  echo "SHA256SUMS is signed by $gpg_key: SHA256SUMS.asc."
else
  echo "No SHA256SUMS.asc: no GPG_KEY given."
fi
if [ -n "$release_url" ]; then
  /usr/bin/python3 -B scripts/windows-manifests.py "$out" "$release_url" "$upstream"
  echo "The winget and Scoop manifests, for $release_url: winget/ and decay-calc.json."
else
  echo "No winget or Scoop manifest: no RELEASE_URL given."
fi
