#!/usr/bin/env bash
# Takes the README's two pictures from a build: docs/screenshot.png, the Qt
# window with its frame on a private X server, and docs/web-screenshot.png,
# the page's window in headless Chromium.
# Usage: scripts/screenshots.sh PROGRAM PAGE NODE-MODULES
#   PROGRAM       the Qt build's decay-calc (its build folder holds form1.sh)
#   PAGE          the web build's decay-calc.html
#   NODE-MODULES  a folder with puppeteer-core
# make screenshots installs what it needs, builds both and runs it.
# The frame is openbox's with a title layout of icon, label, minimise and
# close, from a config folder of the script's own: the buttons the window
# offers on every desktop (it has no maximise). Private state goes into the
# program's build folder, screenshots/, and is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "$1")
page=$(realpath "$2")
node_modules=$(realpath "$3")
build=$(dirname "$(dirname "$program")")
state=$build/screenshots

export DECAY_FORM1=$build/form1.sh
source tests/lib/form1.sh
source tests/lib/x_session.sh

rm -rf "$state"
on_exit rm -rf "$state"
mkdir -p "$state/config/openbox"
sed 's|<titleLayout>[A-Z]*</titleLayout>|<titleLayout>NLIC</titleLayout>|' \
  /etc/xdg/openbox/rc.xml >"$state/config/openbox/rc.xml"
grep -q '<titleLayout>NLIC</titleLayout>' "$state/config/openbox/rc.xml" ||
  { echo "$0: openbox's rc.xml has no titleLayout to set" >&2; exit 1; }

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
start_x_session 640x400 --no-window-manager
start_openbox "$state/openbox-cache" env XDG_CONFIG_HOME="$state/config"
watch openbox "$openbox_pid" "$state/openbox-cache/openbox-output"

"$program" &
watch "the program" $!
window=$(timeout 60 xdotool search --sync --limit 1 --name "$(title_pattern)")
xdotool windowactivate --sync "$window"
wait_until 10 window_has_focus "$window" ||
  { echo "$0: the window did not take the focus" >&2; exit 1; }
# The picture once two takes in a row are the same: the window has drawn
# what the focus brought (the top field's selection).
same_twice() {
  import -window "$window" -frame "$state/take.png"
  if [ -f "$state/last.png" ] && cmp -s "$state/take.png" "$state/last.png"; then return 0; fi
  mv "$state/take.png" "$state/last.png"
  return 1
}
wait_every 0.2 10 same_twice || { echo "$0: the window's picture kept changing" >&2; exit 1; }
mv "$state/take.png" docs/screenshot.png
echo "wrote docs/screenshot.png"

HOME=$state XDG_CONFIG_HOME=$state XDG_CACHE_HOME=$state NODE_PATH=$node_modules \
  node scripts/web_screenshot.js "$page" "$state/chromium" docs/web-screenshot.png
echo "wrote docs/web-screenshot.png"
