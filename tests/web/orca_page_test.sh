#!/usr/bin/env bash
# The web page as a blind user hears it: the page in a real browser (Firefox
# ESR or Chromium) on a private X server and accessibility bus, with the
# screen reader Orca, whose speech is read from its debug log. At load, the
# title once and the top field; Tab through the five controls; a result, the
# same press again, a failure; then browse mode from the top to the end.
# Usage: orca_page_test.sh firefox|chromium PAGE
set -euo pipefail
here=$(dirname "$0")
export LC_ALL=C.UTF-8
browser=$1
page=$(realpath "$2")
source "$here/../lib/desktop_session.sh"
open_session --x 1024x768 --accessibility
scratch=$(session_scratch)
source "$here/../lib/orca_session.sh"
# Key names that Orca echoes are no part of what the page makes it say.
orca_key_echo=drop
source "$here/../lib/checks.sh"
source "$here/../lib/form1.sh"
source "$here/../lib/chromium.sh"

orca_ready=yes
start_orca "$scratch" || orca_ready=no
# At the end, what Orca said, or where the test fails all of Orca's log.
orca_said_or_log() { if [ "$session_status" -eq 0 ]; then show_orca_speech; else show_orca_log; fi; }
on_exit orca_said_or_log
[ "$orca_ready" = yes ] || exit 1
# Orca greets once it listens; its first start on a new machine takes a while.
if ! wait_until 90 grep -q "SPEECH OUTPUT" "$orca_log"; then
  echo "FAIL: Orca did not start within 90 s"
  exit 1
fi

# Each browser with a profile of its own in the scratch folder, on its first
# run, showing only the page. Its temporary folder is the test's too, so that
# what it leaves there goes with the scratch folder (Chromium's
# org.chromium.Chromium.* of a browser that was ended), and so does what it
# starts that outlives it (xdg-screensaver's loop, which keeps the screen
# saver off while a window shows a page): whatever has that folder in its
# environment is ended with the test.
profile=$scratch/profile browser_tmp=$scratch/tmp
mkdir -p "$profile" "$browser_tmp"
browser_helpers() { grep -laF -- "TMPDIR=$browser_tmp" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true; }
no_browser_helpers() { [ -z "$(browser_helpers)" ]; }
stop_browser_helpers() {
  local pids
  pids=$(browser_helpers)
  [ -n "$pids" ] || return 0
  kill $pids 2>/dev/null || true
  wait_until 10 no_browser_helpers || kill -KILL $(browser_helpers) 2>/dev/null || true
}
on_exit stop_browser_helpers
case $browser in
  firefox)
    cat >"$profile/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.newtabpage.enabled", false);
EOF
    TMPDIR=$browser_tmp GNOME_ACCESSIBILITY=1 firefox-esr --no-remote --new-instance --profile "$profile" \
      "file://$page" </dev/null >"$scratch/browser.log" 2>&1 &
    ;;
  chromium)
    # Its offer to translate the Japanese page, which Orca speaks, is the
    # browser's own.
    TMPDIR=$browser_tmp chromium_on_bus "$profile" "file://$page" </dev/null >"$scratch/browser.log" 2>&1 &
    ;;
  *)
    echo "usage: orca_page_test.sh firefox|chromium PAGE" >&2
    exit 2 ;;
esac
watch "the browser ($browser)" $! "$scratch/browser.log"

title=$(title_regex)
spoken_value() {  # the regex of VALUE spoken whole, as Orca ends it
  printf '(^| )%s\\.?( selected\\.?)?( |$)' "$(regex_quoted "$1")"
}
count() {  # count MARK REGEX: how many of Orca's utterances since MARK match
  utterances_since "$1" | grep -Ec -- "$2" || true
}
# Orca's words for the roles that a page's structure would add, in English
# and in Japanese, for utterances that are nothing else.
bare_role='^(status ?bar|ステータスバー|panel|パネル|section|セクション|grouping|group|グループ|form|region|landmark|blank)\.?$'

# Load: the top field with its text selected; the page named once at most
# (by the browser's frame, which a busy browser shows before the page's
# title, and then by Orca's "Finished loading"); and loading
# spoken as finished in Chromium, and in neither browser left at "Loading.
# Please wait." (with Firefox ESR, Orca mostly says nothing of loading).
check "Orca speaks the top field at load, its text selected" yes \
  "$(hear 0 "${labels[0]} .*$(spoken_value 100)" 60)"
# Orca 48 (Debian 13) says nothing of loading in Chromium either: then
# what counts is that loading is never its last word.
orca_major=$(orca --version 2>/dev/null | grep -Eo '[0-9]+' | head -n 1)
if [ "$browser" = chromium ] && [ "${orca_major:-0}" -lt 48 ]; then
  check "Orca says that the page has finished loading" yes "$(hear 0 'Finished loading' 15)"
fi
quiet_for 1.5
check "Orca's last word on loading is not that it is loading" no \
  "$(utterances_since 0 | grep -Eo 'Finished loading|Loading\.  Please wait\.' | tail -n 1 |
     grep -q '^Loading' && echo yes || echo no)"
# Orca 48 names the browser's window again as Chromium shows its own offer to
# translate the page ("alert Translate this page?"): that is the browser's.
names_of_the_page() {
  utterances_since 0 | grep -v '^Finished loading' |
    TITLE=$title awk 'named && !/^alert / { count++ } { named = ($0 ~ ENVIRON["TITLE"]) }
      END { print count + named }'
}
check "no utterance but Orca's 'Finished loading' names the page twice" yes \
  "$([ "$(names_of_the_page)" -le 1 ] && echo yes || echo no)"

# Tab through the other four controls: each field with its label and its
# whole value, selected; each button with its caption.
for step in "${labels[1]} .*$(spoken_value 5730)" "${labels[2]} .*$(spoken_value 5730)" \
            "^$command1 (push )?button" "^$command2 (push )?button"; do
  from=$(mark)
  xdotool key Tab
  check "Tab: Orca says ${step%%[ .]*}" yes "$(hear "$from" "$step")"
done

# Results: each spoken once, and spoken again when the same press gives the
# same result. Each key waits for Orca to speak where the focus went.
go() {  # go KEY REGEX: presses KEY, then waits for Orca to say what matches
  local from
  from=$(mark)
  xdotool key "$1"
  hear "$from" "$2" >/dev/null
}
go shift+Tab "^$command1 "
go shift+Tab "^${labels[2]} "
go shift+Tab "^${labels[1]} "
go shift+Tab "^${labels[0]} "
xdotool type --delay 5 25  # over the text that Tab selected
go Tab "^${labels[1]} "
go Tab "^${labels[2]} "
go Tab "^$command1 "
result() {  # result WHAT REGEX: presses the focused button, Orca speaks REGEX once
  local from
  from=$(mark)
  xdotool key space
  check "$1: Orca speaks it" yes "$(hear "$from" "$2")"
  quiet_for 1
  check "$1: once" 1 "$(count "$from" "$2")"
}
result "the elapsed time" "^${labels[2]} 11460"
result "the same press again" "^${labels[2]} 11460"
result "and once more" "^${labels[2]} 11460"
go Tab "^$command2 "
result "the amount" "^${labels[0]} 25"
result "the same press again" "^${labels[0]} 25"
# A failure: the amount is not a number.
go shift+Tab "^$command1 "
go shift+Tab "^${labels[2]} "
go shift+Tab "^${labels[1]} "
go shift+Tab "^${labels[0]} "
xdotool type --delay 5 x  # over the text that Tab selected
go Tab "^${labels[1]} "
go Tab "^${labels[2]} "
go Tab "^$command1 "
result "a failure" "^${labels[2]} ${DECAY_FAILURE_TYPE_MISMATCH}"

# Browse mode from the top of the page to its end: Orca+A in a field, then
# Ctrl+Home, then Down until Orca says nothing new.
# Orca 48 (Debian 13) now and then lets an Orca+A pass without a word or a
# change of mode, so the chord is pressed again where Orca said neither mode
# within 3 s, and again where it said focus mode (a toggle too many).
browse_mode() {
  local press from
  for press in 1 2 3 4; do
    from=$(mark)
    xdotool key Insert+a
    wait_until 3 heard "$from" '^(Browse|Focus) mode' || continue
    if heard "$from" '^Browse mode'; then
      [ "$press" = 1 ] || note "Orca+A pressed $press times before Orca said browse mode"
      return 0
    fi
  done
  return 1
}
go shift+Tab "^${labels[2]} "
in_browse_mode=no
browse_mode && in_browse_mode=yes
check "Orca+A: browse mode" yes "$in_browse_mode"
browse=$(mark)
xdotool key ctrl+Home
hear "$browse" "$title" >/dev/null
quiet_for 1
last=""
for _ in $(seq 20); do
  from=$(mark)
  xdotool key Down
  wait_until 2 heard "$from" . || true
  quiet_for 0.5
  line=$(said_since "$from")
  [ -z "$line" ] || [ "$line" = "$last" ] && break
  last=$line
done
echo "Browse mode, from the top:"
utterances_since "$browse" | sed 's/^/  /'
check "browse mode: the title once" 1 "$(count "$browse" "$title")"
check "browse mode: no bare role word" "" \
  "$(utterances_since "$browse" | grep -Ei -- "$bare_role" | tr '\n' ' ')"
# Each field on a line of its own, read as its caption, its role and its
# value (not a bare "entry 5730."), and no caption read on its own.
field_values=(x 5730 "$DECAY_FAILURE_TYPE_MISMATCH")
for i in 0 1 2; do
  check "browse mode: ${labels[i]} with its value" 1 \
    "$(count "$browse" "^${labels[i]} [^ ]+$(spoken_value "${field_values[i]}")\$")"
  check "browse mode: ${labels[i]} not on its own" 0 "$(count "$browse" "^${labels[i]}\\.?\$")"
done

end_checks
