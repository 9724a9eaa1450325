#!/usr/bin/env bash
# The installer under Wine, used as a Windows user would: a silent install, the
# program started from its Start-menu shortcut, setup and the uninstaller,
# silently and through their pages, while the program runs, a second install
# over the first and one into another folder, and the uninstaller run as the
# list of installed programs names it. The Wine prefix is left as it was found.
# Usage: installer_test.sh WINE-RUN WINE-STATE-DIR SETUP.EXE ZIP PROGRAM.EXE SOURCE-DIR PUBLISHER
# with DECAY_FORM1 naming form1.sh (form1_export shell).
# Runs in the Wine session (tests/wine/wine_session.sh), holding its display
# and its 96-dpi prefix.
# Needs: wine, xdotool, wmctrl, x11-utils, unzip, locales-all, python3.
set -euo pipefail
# Wine names files on Linux in the locale's character set: in a UTF-8 one the
# shortcut's Japanese name is the title's bytes here (and sort's order fixed).
export LC_ALL=C.UTF-8
wine_run=$1
state_dir=$2
setup=$3
zip=$4
program=$5
source_dir=$6
publisher=$7
source "$(dirname "$0")/wine_watch.sh"
watch_wine_session "$state_dir" 96
work=$(session_scratch)
DISPLAY=$(cat "$state_dir/display")
export DISPLAY

# The window's title as the build exported it (DECAY_FORM1: form1.sh).
source "${DECAY_FORM1:?should name form1.sh in the build folder}"
title=$DECAY_TITLE
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entry="$uninstall_key\\decay-calc"
pending_key='HKLM\System\CurrentControlSet\Control\Session Manager'
# How long the uninstaller, which returns at once, may take to finish.
uninstall_seconds=30

source "$(dirname "$0")/../lib/checks.sh"

wine_path() { "$wine_run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
drive_c=$(wine_path 'C:\')
programs=$(wine_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
default_folder=$(wine_path 'C:\Program Files\decay-calc')
shortcut="$programs/$title.lnk"

# reg writes to a pipe in its locale's OEM code page: under a Japanese locale
# that is Shift-JIS, which holds the title; C.UTF-8 would give "?" for it.
reg_query() { LC_ALL=ja_JP.UTF-8 "$wine_run" reg query "$@" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r'; }
reg_value() {  # reg_value KEY NAME: the value's data, empty if there is none
  { reg_query "$1" /v "$2" || true; } | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
entries_named_by_title() {
  { reg_query "$uninstall_key" /s || true; } | grep -cxF "    DisplayName    REG_SZ    $title" || true
}
snapshot() {  # snapshot NAME: the prefix's files and the installed programs' entries
  (cd "$drive_c" && find . -mindepth 1 | sort) >"$work/$1.files"
  { reg_query "$uninstall_key" || true; } | { grep -F '\' || true; } | sort >"$work/$1.entries"
  reg_value "$pending_key" PendingFileRenameOperations >"$work/$1.pending"
}
# Times: now in nanoseconds, and the seconds since such a time.
now() { date +%s%N; }
seconds_since() {
  local centiseconds=$((($(now) - $1) / 10000000))
  printf '%d.%02d' $((centiseconds / 100)) $((centiseconds % 100))
}
# Files of the folder, one a line.
listing() { if [ -d "$1" ]; then (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | sort); fi; }
installed_files=$(printf '%s\n' LICENSE.txt decay-calc.exe uninstall.exe)

# The title as a pattern for xdotool, which takes a regular expression.
title_pattern=$(sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$title")
# A text as Wine's traces print a UTF-16 string: characters beyond ASCII as
# \xxxx, a backslash doubled.
wine_escaped() {
  python3 -c 'import sys; print("".join(c if 32 <= ord(c) < 127 and c not in "\\\"" else
    ("\\" + c if c in "\\\"" else "\\%04x" % ord(c)) for c in sys.argv[1]))' "$1"
}
# wait_for_window PATTERN [OTHER...]: a visible window whose name matches,
# other than those named; empty after 30 s.
wait_for_window() {
  found_window=""
  wait_until 30 window_found "$@" && echo "$found_window"
}
window_found() {  # window_found PATTERN [OTHER...]: sets found_window
  local pattern=$1 w
  shift
  for w in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
    [[ " $* " == *" $w "* ]] || { found_window=$w; return 0; }
  done
  return 1
}
window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
wait_until_window_gone() { wait_until 20 window_gone "$1" || true; }
# press WINDOW KEY: the key, in that window once it has the focus.
press() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "$2"
}
# press_until_closed WINDOW KEY: the key again, every quarter of a second,
# until the window has closed (a page ignores it until it is shown); fails
# after 20 s.
press_until_closed() { wait_every 0.25 20 pressed_and_closed "$1" "$2"; }
pressed_and_closed() { window_gone "$1" || { press "$1" "$2"; false; }; }
wine_processes() { "$wine_run" winedbg --command 'info proc' 2>/dev/null | tr -d '\r'; }
# wait_until_no_process NAME: fails if a Wine process of that name is still
# there after the time limit.
wait_until_no_process() { wait_every 0.2 "$uninstall_seconds" no_wine_process "$1"; }
no_wine_process() { ! wine_processes | grep -qF "'$1'"; }
program_still_runs() {
  kill -0 "$running" 2>/dev/null && xwininfo -id "$program_window" >/dev/null 2>&1
}
# What is installed in the default folder: its files and their contents, the
# shortcut and the entry.
install_state() {
  if [ -d "$default_folder" ]; then
    (cd "$default_folder" && find . -mindepth 1 -type f | sort | xargs -d '\n' md5sum)
  else
    echo -n "no folder"
  fi
  if [ -e "$shortcut" ]; then echo ", shortcut"; else echo -n ", no shortcut"; fi
  if [ -n "$(reg_value "$entry" DisplayName)" ]; then echo ", entry"; else echo ", no entry"; fi
}

# The uninstaller, as the entry names it, silently: it copies itself to the
# Temp folder, starts that copy and returns at once, so its work is polled
# for. Sets uninstall_status; fails if the files, the folder, the shortcut or
# the entry are still there after the time limit.
uninstall_as_the_entry_names_it() {
  local uninstaller start
  uninstaller=$(reg_value "$entry" UninstallString)
  uninstaller=${uninstaller#\"}
  uninstaller=${uninstaller%\"}
  uninstalled_folder=$(wine_path "$(reg_value "$entry" InstallLocation)")
  uninstall_status=0
  start=$(now)
  "$wine_run" "$uninstaller" /S || uninstall_status=$?
  wait_every 0.1 "$uninstall_seconds" uninstalled || return 1
  echo "removal took $(seconds_since "$start") s"
}
uninstalled() {
  [ ! -e "$uninstalled_folder" ] && [ ! -e "$shortcut" ] &&
    [ -z "$(reg_value "$entry" DisplayName)" ]
}

# The uninstaller's copy asks to be deleted at the next start of Windows
# (PendingFileRenameOperations). Once it has ended, that is done here: the
# copies in the Temp folder go, and the pending renames if they name nothing
# else. (wineboot -r would do them, but it starts a second services.exe beside
# the session's, after which every COM call waits 10 s for RpcSs.)
temp_folder=$(wine_path "$("$wine_run" cmd /c echo '%TEMP%' | tr -d '\r')")
remove_uninstaller_copies() {
  local pending entry others=no
  wait_until_no_process Un.exe || true
  rm -rf "${temp_folder:?}"/~nsu*.tmp
  pending=$(reg_value "$pending_key" PendingFileRenameOperations)
  [ -n "$pending" ] || return 0
  while read -r entry; do
    [[ -z "$entry" || "$entry" =~ ^'\??\'.*'\~nsu'[0-9]+'.tmp'('\'[^\\]+)?$ ]] || others=yes
  done < <(sed 's/\\0/\n/g' <<<"$pending")
  [ "$others" = yes ] ||
    "$wine_run" reg delete "$pending_key" /v PendingFileRenameOperations /f >/dev/null
}

# The install that this run leaves where a check fails or the run is ended.
remove_any_install() {
  [ -n "$(reg_value "$entry" UninstallString)" ] || return 0
  echo "removing an install left in the prefix"
  uninstall_as_the_entry_names_it || true
  remove_uninstaller_copies
}
source "$(dirname "$0")/leftover_install.sh"
remove_leftover_install
remove_uninstaller_copies
snapshot before
# A program this script started and a failed check left running.
running=""
program_window=""
end_program() {
  [ -n "$running" ] && kill -0 "$running" 2>/dev/null || return 0
  [ -z "$program_window" ] || wmctrl -i -c "$program_window" 2>/dev/null || true
  wait_for_exit "$running" 10 || kill "$running" 2>/dev/null || true
}
# Where the session's wineserver died, the install stays for the next run's
# start to remove.
remove_any_install_at_exit() { ! wine_server_runs "$state_dir" 96 || remove_any_install; }
on_exit remove_any_install_at_exit
on_exit end_program

# --- A silent install, as an administrator deploys it.
start=$(now)
status=0
"$wine_run" "$setup" /S || status=$?
echo "install took $(seconds_since "$start") s"
check "setup.exe /S exits with 0" 0 "$status"
check "installed files" "$installed_files" "$(listing "$default_folder")"
check "installed program is the built one" yes \
  "$(yes_if cmp -s "$program" "$default_folder/decay-calc.exe")"
cp "$default_folder/decay-calc.exe" "$work/installed.exe"
check "Start-menu shortcut named with the window's title" yes "$(yes_if [ -f "$shortcut" ])"
check "uninstall entry's DisplayName" "$title" "$(reg_value "$entry" DisplayName)"
check "uninstall entry's DisplayVersion" 1.00 "$(reg_value "$entry" DisplayVersion)"
check "uninstall entry's DisplayIcon" '"C:\Program Files\decay-calc\decay-calc.exe",0' \
  "$(reg_value "$entry" DisplayIcon)"
check "uninstall entry's Publisher" "$publisher" "$(reg_value "$entry" Publisher)"
# Wine's own list of installed programs (its appwiz.cpl) finds the entry with
# the title. Wine 10's "uninstaller --list" prints nothing, so its trace of
# the entries it reads is looked at, the same in Wine 8 and 10.
listed=$(DECAY_WINEDEBUG=trace+uninstaller "$wine_run" uninstaller --list 2>&1 >/dev/null |
  grep -aF "L\"decay-calc\" (L\"$(wine_escaped "$title")\")" | grep -acF 'allocated entry' || true)
check "the list of installed programs names it" 1 "$listed"
# In KB, as the list of programs shows it.
estimated=$(($(reg_value "$entry" EstimatedSize)))
folder_kb=$(($(cat "$default_folder"/* | wc -c) / 1024))
check "uninstall entry's EstimatedSize is the folder's size in KB" "$folder_kb" "$estimated"

# --- The program, started from the shortcut, maps its window. start returns
# at once (Wine 10's "start /wait" gets no process of a shortcut and exits 4);
# it is bounded, so that one that waits behind a message box nobody sees (as
# where the prefix's Desktop led nowhere) fails here.
status=0
timeout -k 5 30 "$wine_run" start /unix "$shortcut" >/dev/null 2>&1 || status=$?
check "start of the shortcut returns within 30 s" yes "$(yes_if [ "$status" -ne 124 ])"
window=$(wait_for_window "^${title_pattern}\$") || true
if [ -n "$window" ]; then
  check "the shortcut starts the program: its window's title" "$title" \
    "$(xdotool getwindowname "$window")"
  check "its window is mapped" IsViewable "$(xwininfo -id "$window" | sed -n 's/.*Map State: //p')"
  wmctrl -i -c "$window"
else
  check "the shortcut starts the program, whose window is mapped" yes no
fi
check "closing the window ends the program" yes "$(yes_if wait_until_no_process decay-calc.exe)"
check "installed LICENSE.txt is the licence with CRLF line ends" yes \
  "$(yes_if cmp -s <(sed 's/$/\r/' "$source_dir/LICENSE") "$default_folder/LICENSE.txt")"

# --- While the program runs, setup and the uninstaller change nothing and
# never end it: silently they exit with 32; interactively they name it and
# offer to retry or cancel.
running_exit_code=32
"$wine_run" 'C:\Program Files\decay-calc\decay-calc.exe' >/dev/null 2>&1 &
running=$!
watch "the installed program" "$running"
program_window=$(wait_for_window "^${title_pattern}\$")
check "the installed program runs" yes "$(yes_if [ -n "$program_window" ])"
installed_state=$(install_state)
still_as_it_was() {  # still_as_it_was WHAT
  check "$1: nothing changed" "$installed_state" "$(install_state)"
  check "$1: the program still runs, its window open" yes \
    "$(yes_if program_still_runs)"
}

status=0
"$wine_run" "$setup" /S || status=$?
check "setup /S while the program runs exits with $running_exit_code" "$running_exit_code" "$status"
still_as_it_was "setup /S while the program runs"

status=0
"$wine_run" "$(reg_value "$entry" UninstallString | tr -d '"')" /S || status=$?
wait_until_no_process Un.exe || true
check "uninstall.exe /S while the program runs returns 0 at once, as NSIS's do" 0 "$status"
still_as_it_was "uninstall.exe /S while the program runs"
# Its exit code, from a copy run with _?= (the folder unquoted and last,
# hence in two arguments: wine quotes one with a space).
status=0
cp "$default_folder/uninstall.exe" "$temp_folder/decay-uninstall-copy.exe" || status=missing
"$wine_run" "$("$wine_run" winepath -w "$temp_folder/decay-uninstall-copy.exe" 2>/dev/null | tr -d '\r')" \
  /S '_?=C:\Program' 'Files\decay-calc' || status=$?
rm -f "$temp_folder/decay-uninstall-copy.exe"
check "a copy of uninstall.exe run /S _?= while the program runs exits with $running_exit_code" \
  "$running_exit_code" "$status"
still_as_it_was "the uninstaller /S _?= while the program runs"

# Interactively, in Japanese, with Wine's trace of the message box's text.
message_log=$work/message.log
program_named="$(wine_escaped "$title が実行中です（C:\\Program Files\\decay-calc\\decay-calc.exe）")"
LC_ALL=ja_JP.UTF-8 DECAY_WINEDEBUG=trace+msgbox "$wine_run" "$setup" >/dev/null 2>"$message_log" &
setup_run=$!
wizard=$(wait_for_window "^${title_pattern} セットアップ")
press "$wizard" Return  # the welcome page's 次へ
press "$wizard" Return  # the folder page's インストール
question=$(wait_for_window "^${title_pattern} セットアップ" "$wizard")
check "setup asks while the program runs" yes "$(yes_if [ -n "$question" ])"
check "setup's question names the running program" yes \
  "$(yes_if grep -aqF "MSGBOX_OnInit L\"$program_named" "$message_log")"
still_as_it_was "setup asking while the program runs"
press "$question" Escape  # キャンセル
wait_until_window_gone "$question"
press_until_closed "$wizard" Return || true  # the aborted page's キャンセル
status=0
wait_for_exit "$setup_run" 20 || true
wait "$setup_run" || status=$?
check "setup cancelled at the question exits with $running_exit_code" "$running_exit_code" "$status"
still_as_it_was "setup cancelled while the program runs"

LC_ALL=ja_JP.UTF-8 DECAY_WINEDEBUG=trace+msgbox "$wine_run" \
  "$(reg_value "$entry" UninstallString | tr -d '"')" >/dev/null 2>"$message_log" || true
wizard=$(wait_for_window "^${title_pattern} アンインストール")
press "$wizard" Return  # the welcome page's 次へ
press "$wizard" Return  # the confirmation's 削除
question=$(wait_for_window "^${title_pattern} アンインストール" "$wizard")
check "the uninstaller asks while the program runs" yes "$(yes_if [ -n "$question" ])"
check "the uninstaller's question names the running program" yes \
  "$(yes_if grep -aqF "MSGBOX_OnInit L\"$program_named" "$message_log")"
still_as_it_was "the uninstaller asking while the program runs"
# The user closes the program and retries: the uninstall goes through.
unwatch "$running"
wmctrl -i -c "$program_window" || true
wait_for_exit "$running" 20 || true
press "$question" Return  # 再試行, the default button
wait_until_window_gone "$question"
check "the finish page's 完了 closes the uninstaller" yes \
  "$(yes_if press_until_closed "$wizard" Return)"
wait_until_no_process Un.exe || true
check "retrying once the program is closed uninstalls: nothing left" \
  "no folder, no shortcut, no entry" "$(install_state)"

# Installed again for what follows.
"$wine_run" "$setup" /S || true

# --- Installing again, over the copy in place and then into another folder,
# leaves one install.
"$wine_run" "$setup" /S || true
check "installing again: files" "$installed_files" "$(listing "$default_folder")"
check "installing again: one uninstall entry" 1 "$(entries_named_by_title)"
# A file of the user's own in the first folder stays: the earlier copy's
# uninstaller removes only what was installed.
users_file=メモ.txt
echo memo >"$default_folder/$users_file"
other_folder_windows='C:\decay-calc-elsewhere'
other_folder=$(wine_path "$other_folder_windows")
# /D= comes last and is never quoted.
"$wine_run" "$setup" /S "/D=$other_folder_windows" || true
check "installing elsewhere: the first copy is gone, the user's file stays" "$users_file" \
  "$(listing "$default_folder")"
rm -f "$default_folder/$users_file"
rmdir "$default_folder" 2>/dev/null || true
check "installing elsewhere: files" "$installed_files" "$(listing "$other_folder")"
check "installing elsewhere: one uninstall entry" 1 "$(entries_named_by_title)"
check "installing elsewhere: the entry's InstallLocation" "$other_folder_windows" \
  "$(reg_value "$entry" InstallLocation)"

# --- The uninstaller, as the list of installed programs runs it.
check "UninstallString is the quoted uninstaller" "\"$other_folder_windows\\uninstall.exe\"" \
  "$(reg_value "$entry" UninstallString)"
removed=no
uninstall_as_the_entry_names_it && removed=yes
check "uninstalling removes the files, the folder, the shortcut and the entry" yes "$removed"
check "uninstall.exe /S exits with 0" 0 "$uninstall_status"

# --- The prefix as it was found.
remove_uninstaller_copies
snapshot after
check "no file left in the prefix, none removed" "" \
  "$(diff "$work/before.files" "$work/after.files" | grep '^[<>]' || true)"
check "the same installed programs' entries" "" \
  "$(diff "$work/before.entries" "$work/after.entries" | grep '^[<>]' || true)"
check "the same pending renames" "$(cat "$work/before.pending")" "$(cat "$work/after.pending")"

# --- The zip's program is the one that the installer installs.
unzip -q -d "$work/zip" "$zip" decay-calc.exe
check "the zip's program is the installed one" yes \
  "$(yes_if cmp -s "$work/installed.exe" "$work/zip/decay-calc.exe")"

end_checks
