#!/usr/bin/env bash
# Runs a command on a private X server with a window manager, for a browser
# that shows its window even when driven (WebKitGTK's, under WebKitWebDriver),
# and stops both after it. Usage: in_x_session.sh COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"
start_x_session 1280x1024
status=0
"$@" || status=$?
exit "$status"
