#!/usr/bin/env bash
# What setup does where the program cannot run or cannot be found: on a
# Windows older than 10 version 1607 it says so in Japanese and ends with
# 1150, changing nothing; on Windows 10 it installs. Where the Start-menu
# shortcut cannot be made it says so and ends with 82. Wine's Windows version
# is set for a copy of setup alone (Wine's AppDefaults, by the copy's name),
# so that nothing else in the prefix sees it. The prefix is left as it was
# found.
# Usage: setup_requirements_test.sh WINE-RUN WINE-STATE-DIR SETUP.EXE
# with DECAY_FORM1 naming form1.sh (form1_export shell).
# Runs in the Wine session (tests/wine/wine_session.sh), holding its display
# and its 96-dpi prefix.
# Needs: wine, xdotool, x11-utils, locales-all.
set -euo pipefail
# Wine names files on Linux in the locale's character set: in a UTF-8 one the
# shortcut's Japanese name is the title's bytes here.
export LC_ALL=C.UTF-8
wine_run=$1
state_dir=$2
setup=$3
work=$(mktemp -d)
DISPLAY=$(cat "$state_dir/display")
export DISPLAY
source "${DECAY_FORM1:?should name form1.sh in the build folder}"
title=$DECAY_TITLE
source "$(dirname "$0")/../lib/checks.sh"

# setup's exit codes (packaging/windows/decay-calc.nsi).
exit_old_windows=1150
exit_no_shortcut=82
app_defaults='HKCU\Software\Wine\AppDefaults'
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\decay-calc'
folder_windows='C:\decay-calc-setup-requirements'

wine_path() { "$wine_run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_path() { "$wine_run" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
drive_c=$(wine_path 'C:\')
folder=$(wine_path "$folder_windows")
shortcut="$(wine_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/$title.lnk"
entry_there() { "$wine_run" reg query "$entry" >/dev/null 2>&1; }
prefix_files() { (cd "$drive_c" && find . -mindepth 1 | sort); }
temp_folder=$(wine_path "$("$wine_run" cmd /c echo '%TEMP%' | tr -d '\r')")
temp_files() { (cd "$temp_folder" && find . -mindepth 1 -maxdepth 1 -name 'ns*.tmp' | sort); }

# A program's whole exit code: Wine hands Linux only its low 8 bits (1150
# would be 126), cmd's errorlevel has all of them. PROGRAM is a Linux path
# without spaces; the arguments are passed as they are.
# cmd's own exit code is the program's low 8 bits too.
exit_code_of() {  # exit_code_of PROGRAM [ARGUMENT...]
  { "$wine_run" cmd /v:on /c "start \"\" /wait $(windows_path "$1") ${*:2} & echo !errorlevel!" </dev/null ||
      true; } | tr -d '\r' | tail -n 1
}
# A copy of setup that Wine runs as the Windows VERSION (a name winecfg /v takes).
setup_as() {  # setup_as VERSION: prints the copy's path
  local copy="$work/decay-setup-as-$1.exe"
  cp "$setup" "$copy"
  "$wine_run" reg add "$app_defaults\\${copy##*/}" /v Version /d "$1" /f >/dev/null 2>&1
  echo "$copy"
}
# What an interrupted run left: the copies' settings, an install, a folder in
# the shortcut's place.
# A copy still running (a failed check's) is ended, and the files that NSIS
# left in the Temp folder then go.
clean_up() {
  local copy name
  for copy in "$work"/decay-setup-as-*.exe; do
    [ -e "$copy" ] || continue
    "$wine_run" reg delete "$app_defaults\\${copy##*/}" /f >/dev/null 2>&1 || true
    if "$wine_run" winedbg --command 'info proc' 2>/dev/null | grep -qF "'${copy##*/}'"; then
      "$wine_run" taskkill /f /im "${copy##*/}" >/dev/null 2>&1 || true
    fi
  done
  if [ -f "$work/before.temp" ]; then
    while read -r name; do rm -rf "${temp_folder:?}/$name"; done < <(
      comm -13 "$work/before.temp" <(temp_files))
  fi
  if [ -e "$folder/uninstall.exe" ]; then
    # In place (_?=), so that it is done when it returns; it leaves itself.
    "$wine_run" "$folder_windows\\uninstall.exe" /S "_?=$folder_windows" >/dev/null 2>&1 || true
    rm -f "$folder/uninstall.exe"
  fi
  rmdir "$folder" 2>/dev/null || true
  [ ! -d "$shortcut" ] || rmdir "$shortcut"
  rm -rf "$work"
}
trap clean_up EXIT

source "$(dirname "$0")/leftover_install.sh"
remove_leftover_install
prefix_files >"$work/before.files"
temp_files >"$work/before.temp"

# --- Silently, as winget and administrators run it: a Windows older than
# 1607 (Wine's 7, 8 and 8.1, builds 7601, 9200, 9600) changes nothing; 10
# (build 18362 or later) installs.
while read -r version expected; do
  copy=$(setup_as "$version")
  status=$(exit_code_of "$copy" /S "/D=$folder_windows" 2>/dev/null)
  check "setup /S on Wine's $version exits with $expected" "$expected" "$status"
  if [ "$expected" = 0 ]; then
    check "setup /S on Wine's $version installs the program" yes \
      "$(yes_if [ -f "$folder/decay-calc.exe" ])"
    check "setup /S on Wine's $version makes the shortcut" yes "$(yes_if [ -f "$shortcut" ])"
  else
    check "setup /S on Wine's $version installs nothing" "no folder, no entry" \
      "$(if [ -e "$folder" ]; then echo -n folder; else echo -n "no folder"; fi
         if entry_there; then echo ", entry"; else echo ", no entry"; fi)"
  fi
  if [ -e "$folder/uninstall.exe" ]; then
    "$wine_run" "$folder_windows\\uninstall.exe" /S "_?=$folder_windows" >/dev/null 2>&1 || true
    rm -f "$folder/uninstall.exe"
    rmdir "$folder" 2>/dev/null || true
  fi
done <<EOF
win7 $exit_old_windows
win8 $exit_old_windows
win81 $exit_old_windows
win10 0
EOF

# --- Interactively, the message in Japanese, with Wine's trace of its text
# (a UTF-16 string, characters beyond ASCII as \xxxx).
wine_escaped() {
  python3 -c 'import sys; print("".join(c if 32 <= ord(c) < 127 and c not in "\\\"" else
    ("\\" + c if c in "\\\"" else "\\%04x" % ord(c)) for c in sys.argv[1]))' "$1"
}
title_pattern=$(sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$title")
copy=$(setup_as win7)
LC_ALL=ja_JP.UTF-8 DECAY_WINEDEBUG=trace+msgbox exit_code_of "$copy" \
  >"$work/status" 2>"$work/message.log" &
setup_run=$!
message_shown() { window=$(xdotool search --onlyvisible --name "^${title_pattern} セットアップ\$" | head -n 1); [ -n "$window" ]; }
window=""
wait_until 30 message_shown || true
check "setup on Wine's win7 shows a message" yes "$(yes_if [ -n "$window" ])"
expected=$(wine_escaped "$title には Windows 10 バージョン 1607 以降が必要です。")
check "the message says that Windows 10 version 1607 or later is needed" yes \
  "$(yes_if grep -aqF "MSGBOX_OnInit L\"$expected" "$work/message.log")"
if [ -n "$window" ]; then
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers Return  # OK
fi
wait_for_exit "$setup_run" 20 || kill "$setup_run" 2>/dev/null || true
wait "$setup_run" || true
check "setup closed at its message exits with $exit_old_windows" "$exit_old_windows" \
  "$(cat "$work/status")"
check "setup closed at its message installs nothing" no "$(yes_if entry_there)"

# --- A shortcut that cannot be made (a folder in its place): a failure, the
# program installed and removable.
mkdir "$shortcut"
copy=$(setup_as win10)
status=$(exit_code_of "$copy" /S "/D=$folder_windows" 2>/dev/null)
check "setup /S that cannot make the shortcut exits with $exit_no_shortcut" "$exit_no_shortcut" \
  "$status"
check "the program it installed can be removed: its entry" yes "$(yes_if entry_there)"
"$wine_run" "$folder_windows\\uninstall.exe" /S "_?=$folder_windows" >/dev/null 2>&1 || true
check "the program it installed can be removed: the uninstaller leaves only itself" uninstall.exe \
  "$(ls "$folder" 2>/dev/null)"
rm -f "$folder/uninstall.exe"
rmdir "$folder" 2>/dev/null || true
rmdir "$shortcut"

# --- The prefix as it was found (the copies' settings go with the trap).
check "no uninstall entry left" no "$(yes_if entry_there)"
check "no file left in the prefix, none removed" "" \
  "$(diff "$work/before.files" <(prefix_files) | grep '^[<>]' || true)"

end_checks
