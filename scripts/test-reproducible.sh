#!/usr/bin/env bash
# Builds the release (scripts/release.sh) twice from copies of this tree and
# compares the two SHA256SUMS. What may differ between two builders differs
# between the builds:
#                first build         second build
#   folder       one/decay-calc      second/build/of/the/same/release
#   its files    as in this tree     readable by their owner only, dated 2001
#   clock        now                 400 days on (faketime)
#   time zone    UTC                 UTC+14 (the other side of the date line)
#   locale       C.UTF-8             ja_JP.UTF-8
#   umask        022                 077
#   home, TMPDIR the caller's        folders of their own
#   user         the caller          a user id of no account (as root only)
#   Windows      signed, with a CA   unsigned, given the first build's
#   signatures   made here and a     detached signatures
#                time-stamp server
#                on 127.0.0.1
# So the same SHA256SUMS shows that the signatures published with a release,
# attached to a rebuild of its unsigned files, give its signed bytes.
# On a difference, diffoscope explains the first file that differs, and the
# start of its report is printed. Then reprotest builds the Debian source
# package twice, as Debian checks packages, and both builds must give the
# release's .deb files. Nothing is left behind.
# Usage: scripts/test-reproducible.sh
#   MAKE   the make to run the release with
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
make_cmd=${MAKE:-make}
# Only what each build is given here reaches it from make.
unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES

"$source_dir/scripts/install-deps.sh" package package-arm64 windows windows-package web reproducible
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/decay-reproducible.XXXXXX")
timestamp_pid=""
trap '[ -z "$timestamp_pid" ] || kill "$timestamp_pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM
# The second build's user must reach its folder.
chmod 0755 "$tmp"

# The first build's certificate, key and time-stamp server.
source "$source_dir/tests/release/test_ca.sh"
make_test_ca "$tmp/ca"
start_timestamp_server "$tmp/ca"
signed=(SIGN_CERT="$tmp/ca/codesign.crt" SIGN_KEY="$tmp/ca/codesign.key"
        SIGN_TIMESTAMP_URL="$timestamp_url" RELEASE_SETTINGS=/dev/null)

# Two copies of the tree as git knows it (build-deb.sh makes them), one of
# them moved to a folder of another name at another depth.
tree_one=$tmp/one/decay-calc
tree_two=$tmp/second/build/of/the/same/release
"$source_dir/scripts/build-deb.sh" --prepare "$tmp/one" >/dev/null
mv "$tmp/one/decay-calc-$upstream" "$tree_one"
"$source_dir/scripts/build-deb.sh" --prepare "$tmp/second/build/of/the/same" >/dev/null
mv "$tmp/second/build/of/the/same/decay-calc-$upstream" "$tree_two"
# The second copy as a checkout made with umask 077 and long ago would be:
# readable by its owner only, and dated 2001.
chmod -R go-rwx "$tree_two"
find "$tree_two" -exec touch -h -d 2001-01-01T00:00:00Z {} +
mkdir -m 0700 "$tmp/home" "$tmp/tmp"

# The other user is a user and group id that no account and no process has:
# setpriv runs the build as it, and no account is made that would have to be
# removed (nor any trace of one left in the system's files).
as_user=()
user=""
if [ "$(id -u)" -eq 0 ]; then
  id=$((2000000000 + $$ % 1000000))
  while getent passwd "$id" >/dev/null || getent group "$id" >/dev/null ||
        pgrep -U "$id" >/dev/null || pgrep -G "$id" >/dev/null; do
    id=$((id + 1))
  done
  user="user and group $id"
  chown -R "$id:$id" "$tmp/second" "$tmp/home" "$tmp/tmp"
  as_user=(setpriv --reuid="$id" --regid="$id" --clear-groups --)
else
  echo "Not root: both builds are made by $(id -un)."
fi

# faketime moves the clock of every program in the build, but not the files'
# dates (NO_FAKE_STAT), which make and ninja compare.
fake_time=(env NO_FAKE_STAT=1 faketime -f +400d)
if [ "$("${fake_time[@]}" date +%s)" -lt $(($(date +%s) + 399 * 86400)) ]; then
  echo "$0: faketime does not move the clock here" >&2
  exit 1
fi

# Each build's time limit: minutes on two cores, were nothing to hang.
limit=(timeout --kill-after=30 1800)

echo "First build, in $tree_one"
started=$SECONDS
(umask 022 && cd "$tree_one" &&
  "${limit[@]}" env TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= \
    "$make_cmd" --no-print-directory release "${signed[@]}") \
  >"$tmp/one.log" 2>&1 || { tail -n 40 "$tmp/one.log"; echo "The first build failed." >&2; exit 1; }
echo "  $((SECONDS - started)) s"

echo "Second build, in $tree_two${user:+, by $user}"
started=$SECONDS
(umask 077 && cd "$tree_two" &&
  "${limit[@]}" "${as_user[@]}" env HOME="$tmp/home" TMPDIR="$tmp/tmp" TZ="<+14>-14" LANG=ja_JP.UTF-8 \
    LC_ALL=ja_JP.UTF-8 LANGUAGE=ja "${fake_time[@]}" "$make_cmd" --no-print-directory release \
    SIGNATURES="$tree_one/build-release" SIGN_CA_FILE="$tmp/ca/ca.crt" RELEASE_SETTINGS=/dev/null) \
  >"$tmp/two.log" 2>&1 || { tail -n 40 "$tmp/two.log"; echo "The second build failed." >&2; exit 1; }
echo "  $((SECONDS - started)) s"

one=$tree_one/build-release
two=$tree_two/build-release
if [ -n "$user" ] && [ "$(stat -c %u:%g "$two/SHA256SUMS")" != "$id:$id" ]; then
  echo "$0: the second build was not made by $user" >&2
  exit 1
fi
grep -h '^The Windows files are' "$tmp/one.log" "$tmp/two.log" | sed 's/^/  /'
if cmp -s "$one/SHA256SUMS" "$two/SHA256SUMS"; then
  echo "The two builds are the same, byte for byte:"
  cat "$one/SHA256SUMS"
  # The signed files' signatures and time stamps, against the test CA.
  unzip -q -d "$tmp/zip" "$one/decay-calc-$upstream-win64.zip" decay-calc.exe
  for file in "$tmp/zip/decay-calc.exe" "$one/decay-calc-$upstream-setup.exe"; do
    verdict=$(osslsigncode verify -CAfile "$tmp/ca/ca.crt" -TSA-CAfile "$tmp/ca/ca.crt" -in "$file" 2>&1 |
      grep -E '^(Timestamp Server Signature|Signature) verification: ' | tr '\n' ' ')
    echo "  ${file##*/}: $verdict"
    [ "$verdict" = "Timestamp Server Signature verification: ok Signature verification: ok " ] ||
      { echo "$0: ${file##*/} is not signed as it should be" >&2; exit 1; }
  done
  # The source package as Debian would check it: reprotest builds it twice
  # with dpkg-buildpackage, varying what it can vary here (not the order of
  # files in a folder, which needs a FUSE file system, the host's name, which
  # needs a namespace, nor the user, which needs sudo and is varied above).
  # Each build, a native one, must also give the release's amd64 .deb files.
  echo "reprotest on decay-calc_$version.dsc"
  started=$SECONDS
  mkdir "$tmp/reprotest"
  cp "$one/decay-calc_$version.dsc" "$one/decay-calc_$upstream.orig.tar.xz" \
    "$one/decay-calc_$version.debian.tar.xz" "$tmp/reprotest/"
  (cd "$tmp/reprotest" &&
    "${limit[@]}" reprotest --vary=-fileordering,-domain_host,-user_group --store-dir="$tmp/reprotest/out" \
      "decay-calc_$version.dsc") >"$tmp/reprotest.log" 2>&1 ||
    { tail -n 60 "$tmp/reprotest.log"; echo "reprotest found the two builds to differ." >&2; exit 1; }
  (cd "$tmp/reprotest/out/control/source-root" && grep '_amd64\.deb$' "$one/SHA256SUMS" | sha256sum -c) ||
    { echo "The source package does not build the release's .deb files." >&2; exit 1; }
  echo "  $((SECONDS - started)) s"
  exit 0
fi
echo "The two builds differ:" >&2
diff "$one/SHA256SUMS" "$two/SHA256SUMS" >&2 || true
# The first file, in SHA256SUMS's order, whose checksum differs.
first=$(awk 'NR == FNR { sum[$2] = $1; next } $2 in sum && sum[$2] != $1 { print $2; exit }' \
  "$two/SHA256SUMS" "$one/SHA256SUMS")
if [ -z "$first" ]; then
  echo "(Not the same files: no file to compare.)" >&2
  exit 1
fi
echo "diffoscope on $first, the start of its report:" >&2
timeout 900 diffoscope --no-progress --text "$tmp/diffoscope.txt" "$one/$first" "$two/$first" \
  >/dev/null 2>&1 || true
head -n 80 "$tmp/diffoscope.txt" >&2
exit 1
