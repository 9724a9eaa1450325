#!/usr/bin/env bash
# The Windows files signed as a release signs them (packaging/windows/sign.sh)
# with a CA made here and a time-stamp server on 127.0.0.1: the signatures and
# their time stamps verify; the detached signatures, attached to the unsigned
# files, give the signed bytes; a changed byte fails verification, and the
# signature no longer attaches; setup with a changed byte stops at its own
# check (exit code 2) under Wine.
# Usage: authenticode_test.sh SOURCE-DIR WINE-RUN WINE-STATE-DIR PROGRAM.EXE SETUP.EXE
# Runs in the Wine session (tests/wine/wine_session.sh), in its 96-dpi prefix.
# Needs: osslsigncode, openssl, python3, wine.
set -euo pipefail
source_dir=$1
wine_run=$2
state_dir=$3
program=$4
setup=$5
source "$source_dir/tests/lib/checks.sh"
source "$source_dir/tests/release/test_ca.sh"
sign=$source_dir/packaging/windows/sign.sh
work=$(mktemp -d)
timestamp_pid=""
trap '[ -z "$timestamp_pid" ] || kill "$timestamp_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

make_test_ca "$work/ca"
start_timestamp_server "$work/ca"
cat >"$work/sign-settings.sh" <<SETTINGS
DECAY_SIGN_CERT='$work/ca/codesign.crt'
DECAY_SIGN_KEY='$work/ca/codesign.key'
DECAY_SIGN_TIMESTAMP_URL='$timestamp_url'
DECAY_SIGNATURE_DIR='$work/signatures'
SETTINGS
cat >"$work/attach-settings.sh" <<SETTINGS
DECAY_SIGNATURES='$work/signatures'
DECAY_SIGN_CA_FILE='$work/ca/ca.crt'
DECAY_SIGNATURE_DIR='$work/attached-signatures'
SETTINGS
verify() {  # verify FILE: osslsigncode's verdict lines
  osslsigncode verify -CAfile "$work/ca/ca.crt" -TSA-CAfile "$work/ca/ca.crt" -in "$1" 2>&1 |
    grep -E '^(Timestamp Server Signature|Signature) verification: ' || true
}
verified=$'Timestamp Server Signature verification: ok\nSignature verification: ok'

mkdir "$work/signed" "$work/attached" "$work/changed"
for file in "$program" "$setup"; do
  name=${file##*/}
  cp "$file" "$work/signed/$name"
  bash "$sign" "$work/sign-settings.sh" "$name.p7s" "$work/signed/$name"
  check "$name: signed and time-stamped, both verify" "$verified" "$(verify "$work/signed/$name")"
  check "$name: its detached signature is written" yes \
    "$(yes_if [ -s "$work/signatures/$name.p7s" ])"

  cp "$file" "$work/attached/$name"
  bash "$sign" "$work/attach-settings.sh" "$name.p7s" "$work/attached/$name"
  check "$name: unsigned file + detached signature = the signed bytes" yes \
    "$(yes_if cmp -s "$work/signed/$name" "$work/attached/$name")"
  check "$name: the build's signatures folder holds the attached signature" yes \
    "$(yes_if cmp -s "$work/signatures/$name.p7s" "$work/attached-signatures/$name.p7s")"

  # A byte in the middle of the file, which the signature covers.
  offset=$(($(stat -c %s "$file") / 2))
  flip_byte() {  # flip_byte FROM TO
    python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[int(sys.argv[3])] ^= 0xFF
open(sys.argv[2], "wb").write(b)' "$1" "$2" "$offset"
  }
  flip_byte "$work/signed/$name" "$work/changed/$name"
  check "$name: one byte changed, the signature fails" no \
    "$(yes_if grep -qx 'Signature verification: ok' <<<"$(verify "$work/changed/$name")")"
  flip_byte "$file" "$work/changed/unsigned-$name"
  check "$name: the signature does not attach to another file" no \
    "$(yes_if bash "$sign" "$work/attach-settings.sh" "$name.p7s" "$work/changed/unsigned-$name" \
       2>/dev/null)"
done

# NSIS checks its own data: setup, signed and then changed, changes nothing.
status=0
"$wine_run" "$work/changed/${setup##*/}" /S '/D=C:\decay-calc-changed-setup' >/dev/null 2>&1 || status=$?
check "signed setup with a changed byte: setup /S exits with 2" 2 "$status"
check "signed setup with a changed byte: nothing installed" no \
  "$(yes_if [ -e "$("$wine_run" winepath -u 'C:\decay-calc-changed-setup' 2>/dev/null | tr -d '\r')" ])"

end_checks
