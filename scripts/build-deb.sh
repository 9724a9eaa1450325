#!/usr/bin/env bash
# Builds the Debian package from debian/ the way Debian builds packages
# (dpkg-buildpackage), in a copy of the source under OUT-DIR, so that nothing
# is written beside the checkout. The .deb files land in OUT-DIR, beside the
# copy (decay-calc-UPSTREAM-VERSION) and the upstream tarball
# (decay-calc_UPSTREAM-VERSION.orig.tar.xz) that a source package takes.
# Usage: scripts/build-deb.sh [--prepare | --host-arch ARCH] OUT-DIR
#   --prepare                  only make the copy, with its debian/ as below
#   --host-arch ARCH           cross-build the package for ARCH (arm64), without
#                              its tests, which would have to run under an
#                              emulator (make test-releases runs them)
#   DEBFULLNAME, DEBEMAIL      the maintainer, as for Debian's own tools (the
#                              default is debian/control's)
#   DECAY_HOMEPAGE_URL,        the addresses the package and its metainfo
#   DECAY_SCREENSHOT_URL       publish (none by default)
#   DEB_BUILD_OPTIONS          as for any Debian package (nocheck: no tests)
set -euo pipefail
prepare_only=no
host_arch=()
if [ "${1:-}" = --prepare ]; then prepare_only=yes; shift; fi
if [ "${1:-}" = --host-arch ]; then
  host_arch=(-a "$2" -Pcross,nocheck)
  export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck"
  shift 2
fi
source_dir=$(realpath "$(dirname "$0")/..")
mkdir -p "$1"
out=$(realpath "$1")
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}  # the program's own version, without Debian's revision
copy="$out/decay-calc-$upstream"
orig="$out/decay-calc_$upstream.orig.tar.xz"

rm -rf "$copy" "$orig" "$out"/decay-calc*_"$version"_*.{deb,buildinfo,changes}
mkdir -p "$copy"
# The project's files as git knows them (tracked, or new and not ignored), or,
# outside a git checkout, the tree without its build folders.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do  # less what is deleted and not yet committed
      [ ! -e "$source_dir/$file" ] || printf '%s\0' "$file"
    done | tar -C "$source_dir" --null --files-from=- -cf - | tar -C "$copy" -xf -
else
  tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude="./${out#"$source_dir"/}" \
    -cf - . | tar -C "$copy" -xf -
fi

# The maintainer: DEBFULLNAME and DEBEMAIL where set (DEBEMAIL may be
# "Name <address>", as for dch), each falling back to debian/control's; in
# the control file and the newest changelog entry.
default=$(sed -n 's/^Maintainer: //p' "$copy/debian/control")
name=${default% <*}
email=${default##*<}
email=${email%>}
if [[ "${DEBEMAIL:-}" =~ ^(.*[^ ])\ *\<(.*)\>$ ]]; then
  name=${BASH_REMATCH[1]}
  email=${BASH_REMATCH[2]}
elif [ -n "${DEBEMAIL:-}" ]; then
  email=$DEBEMAIL
fi
maintainer="${DEBFULLNAME:-$name} <$email>"
if [ "$maintainer" != "$default" ]; then
  MAINTAINER=$maintainer awk '/^Maintainer: / { $0 = "Maintainer: " ENVIRON["MAINTAINER"] } 1' \
    "$copy/debian/control" >"$copy/debian/control.new"
  MAINTAINER=$maintainer awk '!done && /^ -- / {
      $0 = " -- " ENVIRON["MAINTAINER"] substr($0, index($0, ">  ") + 1); done = 1 } 1' \
    "$copy/debian/changelog" >"$copy/debian/changelog.new"
  mv "$copy/debian/control.new" "$copy/debian/control"
  mv "$copy/debian/changelog.new" "$copy/debian/changelog"
fi
# The home page, where one is set: the source's Homepage field, the
# copyright file's Source, debian/upstream/metadata, and debian/watch, which
# finds the release tarballs that the page links to; the metainfo's comes
# from debian/rules. Without one, the source package has neither file.
if [ -n "${DECAY_HOMEPAGE_URL:-}" ]; then
  HOMEPAGE=$DECAY_HOMEPAGE_URL awk '/^Source: / && !done { print; print "Homepage: " ENVIRON["HOMEPAGE"]; done = 1; next } 1' \
    "$copy/debian/control" >"$copy/debian/control.new"
  HOMEPAGE=$DECAY_HOMEPAGE_URL awk '/^Upstream-Name: / { print; print "Source: " ENVIRON["HOMEPAGE"]; next } 1' \
    "$copy/debian/copyright" >"$copy/debian/copyright.new"
  mv "$copy/debian/control.new" "$copy/debian/control"
  mv "$copy/debian/copyright.new" "$copy/debian/copyright"
  mkdir -p "$copy/debian/upstream"
  printf 'Repository-Browse: %s\n' "$DECAY_HOMEPAGE_URL" >"$copy/debian/upstream/metadata"
  printf 'version=4\n%s .*/decay-calc[-_]v?(\\d[\\d.]*)(?:\\.orig)?\\.tar\\.xz\n' \
    "$DECAY_HOMEPAGE_URL" >"$copy/debian/watch"
fi

# The copy's files as git records them (executable or not, whatever the
# umask they were checked out with), all of one date, the newest changelog
# entry's: the package keeps the dates of files older than that (icons, say),
# and the source package, made from such a copy, the date of every file.
chmod -R u=rwX,go=rX "$copy"
source_date=$(dpkg-parsechangelog -l "$copy/debian/changelog" -S Timestamp)
find "$copy" -exec touch -h -d "@$source_date" {} +

# The upstream tarball that the source package (3.0 (quilt)) is made from:
# the copy without debian/, which is Debian's and goes into the source
# package's own debian.tar.xz. Its bytes are the same on every build: names
# sorted, owner 0, one date, xz on one thread.
tar -C "$out" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$source_date" \
  --format=gnu --exclude="decay-calc-$upstream/debian" -cf - "decay-calc-$upstream" |
  xz -6 --threads=1 >"$orig"

[ "$prepare_only" = no ] || exit 0
cd "$copy"
export DECAY_HOMEPAGE_URL="${DECAY_HOMEPAGE_URL:-}" DECAY_SCREENSHOT_URL="${DECAY_SCREENSHOT_URL:-}"
dpkg-buildpackage -us -uc -b -jauto "${host_arch[@]}"
