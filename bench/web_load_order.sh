#!/usr/bin/env bash
# Whether Chromium tells a screen reader of the page's end of loading before
# its start focus (web_load_order.py), on a private X server and accessibility
# bus, as the page is reloaded; optionally on one core shared with busy loops,
# where the two may come together.
# Usage: web_load_order.sh PAGE [LOADS [BUSY-LOOPS]]
set -euo pipefail
here=$(dirname "$0")
busy=${3:-0}
if [ "$busy" -gt 0 ]; then
  # All of it on the last core this script may use, the session's buses too.
  taskset -cp "$(taskset -cp $$ | sed 's/.*: //; s/.*[,-]//')" $$ >/dev/null
fi
page=$(realpath "$1")
loads=${2:-40}
source "$here/../tests/lib/desktop_session.sh"
source "$here/../tests/lib/chromium.sh"
scratch=$(session_scratch)
if [ "$busy" -gt 0 ]; then
  for _ in $(seq "$busy"); do sh -c 'while :; do :; done' & track "a busy loop" $!; done
  echo "on core $(taskset -cp $$ | sed 's/.*: //'), shared with $busy busy loops:"
fi
open_session --x 1024x768 --accessibility
# Chromium joins the bus where the bus says that assistive technology is on.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
  >/dev/null
TMPDIR=$scratch chromium_on_bus "$scratch/profile" "file://$page" </dev/null >"$scratch/browser.log" 2>&1 &
watch Chromium $! "$scratch/browser.log"
/usr/bin/python3 -B "$here/web_load_order.py" "$loads"
