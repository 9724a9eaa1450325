#!/usr/bin/env bash
# Signs a release's SHA256SUMS with OpenPGP: FILE.asc beside it, the ASCII
# armoured detached signature that `gpg --verify FILE.asc FILE` checks. KEY
# names the secret key (its fingerprint, or an address), in gpg's default
# home or GNUPGHOME.
# Usage: scripts/sign-sha256sums.sh KEY FILE
# Needs: gnupg.
set -euo pipefail
key=$1
file=$2
rm -f "$file.asc"
gpg --batch --yes --quiet --local-user "$key" --armor --detach-sign --output "$file.asc" "$file"
