#!/usr/bin/env bash
# The portable zip: exactly the program, the licence and a Japanese read-me
# that Notepad shows right, all at the top of the archive.
# Usage: zip_test.sh ZIP PROGRAM.EXE SOURCE-DIR, with DECAY_FORM1 naming form1.sh
# Needs: unzip.
set -euo pipefail
zip=$1
program=$2
source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../lib/checks.sh"
source "$(dirname "$0")/../lib/form1.sh"

check "files in the zip" "$(printf '%s\n' LICENSE.txt README.txt decay-calc.exe)" \
  "$(unzip -Z1 "$zip" | LC_ALL=C sort)"
unzip -q -d "$work" "$zip"
check "the program is the built one" yes "$(yes_if cmp -s "$program" "$work/decay-calc.exe")"
check "the licence is the project's, with CRLF line ends" yes \
  "$(yes_if cmp -s <(sed 's/$/\r/' "$source_dir/LICENSE") "$work/LICENSE.txt")"

readme=$work/README.txt
check "read-me starts with a UTF-8 byte-order mark" efbbbf "$(od -An -tx1 -N3 "$readme" | tr -d ' ')"
check "read-me is valid UTF-8" yes "$(yes_if iconv -f UTF-8 -t UTF-8 "$readme" -o /dev/null)"
check "every line of the read-me ends in CRLF" "$(wc -l <"$readme")" \
  "$(grep -c $'\r$' "$readme" || true)"
# What it must tell: the Windows it needs, how to start the program and get
# past SmartScreen's warning, the three fields by their captions, that it
# needs no installation and writes nothing.
for needed in "Windows 10 バージョン 1607 以降の 64 ビット版" decay-calc.exe SmartScreen \
              「詳細情報」を押してから「実行」 "${labels[@]}" \
              インストールは要りません ファイルもレジストリも書かず; do
  check "read-me mentions $needed" yes "$(yes_if grep -qF "$needed" "$readme")"
done

end_checks
