#!/usr/bin/env bash
# SHA256SUMS signed as a release signs it (scripts/sign-sha256sums.sh), with
# a throwaway OpenPGP key in a home of its own, removed after: the signature
# verifies, and fails once a byte of SHA256SUMS or of the signature changes.
# Usage: checksums_signature_test.sh SOURCE-DIR FILE...
# (the files to list in SHA256SUMS). Needs: gnupg.
set -euo pipefail
source_dir=$1
shift
source "$source_dir/tests/lib/checks.sh"
work=$(mktemp -d)
export GNUPGHOME=$work/gnupg
mkdir -m 0700 "$GNUPGHOME"
# gpg-agent is started by gpg for this home: it is ended with the home.
trap 'gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

gpg --batch --quiet --passphrase '' --quick-generate-key \
  'decay-calc release test <release-test@example.invalid>' ed25519 sign 1d 2>/dev/null
key=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
check "a throwaway key was made" yes "$(yes_if [ -n "$key" ])"

(cd "$(dirname "$1")" && sha256sum -- "${@##*/}") >"$work/SHA256SUMS"
"$source_dir/scripts/sign-sha256sums.sh" "$key" "$work/SHA256SUMS"
check "SHA256SUMS.asc is an armoured signature" "-----BEGIN PGP SIGNATURE-----" \
  "$(head -n 1 "$work/SHA256SUMS.asc")"
verifies() { gpg --batch --status-fd 1 --verify "$1" "$2" 2>/dev/null | grep -q "^\[GNUPG:\] VALIDSIG $key "; }
check "the signature verifies, made by the key" yes \
  "$(yes_if verifies "$work/SHA256SUMS.asc" "$work/SHA256SUMS")"
check "the files match SHA256SUMS" yes \
  "$(yes_if bash -c 'cd "$1" && sha256sum --quiet -c "$2"' _ "$(dirname "$1")" "$work/SHA256SUMS")"

# One byte changed: a hash digit of SHA256SUMS, then one of the signature's.
first=$(head -c 1 "$work/SHA256SUMS")
replacement=0; [ "$first" != 0 ] || replacement=1
{ printf '%s' "$replacement"; tail -c +2 "$work/SHA256SUMS"; } >"$work/changed"
check "a changed SHA256SUMS differs in one byte" 1 "$(cmp -l "$work/SHA256SUMS" "$work/changed" | wc -l)"
check "the signature fails on a changed SHA256SUMS" no \
  "$(yes_if verifies "$work/SHA256SUMS.asc" "$work/changed")"
# Inside the armour: the fourth line is the signature's base64.
awk 'NR == 4 { c = substr($0, 10, 1); $0 = substr($0, 1, 9) (c == "A" ? "B" : "A") substr($0, 11) } { print }' \
  "$work/SHA256SUMS.asc" >"$work/changed.asc"
check "the signature, one character changed, fails" no \
  "$(yes_if verifies "$work/changed.asc" "$work/SHA256SUMS")"

end_checks
