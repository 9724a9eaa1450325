#!/usr/bin/env bash
# What the choice of display adds to each start where it asks the compositor
# for its outputs' scale: under weston (scale 1, so X11 is kept) with both
# displays named, beside X11 alone. Usage: display_choice.sh BENCH-BUILD-DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$0")
source "$here/../tests/lib/x_session.sh"
source "$here/../tests/lib/weston_session.sh"
start_x_session 1024x768 --no-window-manager
start_weston_session
echo "X11 alone:"
env -u WAYLAND_DISPLAY "$build/bench/display_choice_bench"
echo "both displays, weston at scale 1:"
"$build/bench/display_choice_bench"
