#!/usr/bin/env bash
# Gives a Windows file its Authenticode signature, in place, as SETTINGS say
# (a file that CMake writes from sign-settings.sh.in):
#   DECAY_SIGN_CERT and DECAY_SIGN_KEY set: signs with that certificate (PEM,
#     the chain after it) and key (PEM), SHA-256, time-stamped (RFC 3161) by
#     DECAY_SIGN_TIMESTAMP_URL where one is given, and writes the signature
#     alone to DECAY_SIGNATURE_DIR/SIGNATURE-NAME (DER), to be published;
#   DECAY_SIGNATURES set instead: attaches the signature
#     DECAY_SIGNATURES/SIGNATURE-NAME published with a release (checked
#     against DECAY_SIGN_CA_FILE's CAs where it is set), so that a
#     rebuild of the unsigned file from the same source gives the signed bytes
#     (a signature covers the file's Authenticode digest, which a rebuild
#     keeps; its time and time stamp would differ if it were signed again);
#   neither: leaves the file as it is.
# Either way, DECAY_SIGNATURE_DIR holds the signatures that the files carry.
# Called for the program before it is packed, and by makensis for the
# uninstaller (!uninstfinalize) and the installer (!finalize).
# Usage: sign.sh SETTINGS SIGNATURE-NAME FILE
# Needs: osslsigncode.
set -euo pipefail
settings=$1
name=$2
file=$3
DECAY_SIGN_CERT="" DECAY_SIGN_KEY="" DECAY_SIGN_TIMESTAMP_URL="" DECAY_SIGNATURES=""
DECAY_SIGN_CA_FILE="" DECAY_SIGNATURE_DIR=""
source "$settings"
signed="$file.signed"
rm -f "$signed"
if [ -n "$DECAY_SIGN_CERT" ]; then
  timestamp=()
  [ -z "$DECAY_SIGN_TIMESTAMP_URL" ] || timestamp=(-ts "$DECAY_SIGN_TIMESTAMP_URL")
  osslsigncode sign -certs "$DECAY_SIGN_CERT" -key "$DECAY_SIGN_KEY" -h sha256 \
    "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null
  mkdir -p "$DECAY_SIGNATURE_DIR"
  osslsigncode extract-signature -in "$signed" -out "$DECAY_SIGNATURE_DIR/$name.tmp" >/dev/null
  mv "$DECAY_SIGNATURE_DIR/$name.tmp" "$DECAY_SIGNATURE_DIR/$name"
elif [ -n "$DECAY_SIGNATURES" ]; then
  [ -f "$DECAY_SIGNATURES/$name" ] ||
    { echo "$0: no signature $name in $DECAY_SIGNATURES" >&2; exit 1; }
  # osslsigncode checks the signature against the file's digest and the
  # certificates against the system's CAs, or DECAY_SIGN_CA_FILE's.
  ca=()
  [ -z "$DECAY_SIGN_CA_FILE" ] || ca=(-CAfile "$DECAY_SIGN_CA_FILE" -TSA-CAfile "$DECAY_SIGN_CA_FILE")
  osslsigncode attach-signature -sigin "$DECAY_SIGNATURES/$name" "${ca[@]}" -in "$file" \
    -out "$signed" >"$signed.log" 2>&1 ||
    { cat "$signed.log" >&2; rm -f "$signed.log"; echo "$0: $name does not fit $file" >&2; exit 1; }
  rm -f "$signed.log"
  mkdir -p "$DECAY_SIGNATURE_DIR"
  cp "$DECAY_SIGNATURES/$name" "$DECAY_SIGNATURE_DIR/$name"
else
  exit 0
fi
mv "$signed" "$file"
