#!/usr/bin/env bash
# Checks the program's installation and its Debian package. Only `install`
# changes this machine; `make test` runs the other two.
# Usage: package_test.sh files BUILD-DIR    install into a temporary prefix, validate the desktop
#                                           files, and check the .deb's contents, copyright,
#                                           addresses and that its dependencies resolve
#        package_test.sh run BUILD-DIR      unpack the .deb into a temporary folder and start
#                                           that program on a private X server
#        package_test.sh install BUILD-DIR  install the .deb on this machine, start the installed
#                                           program, and purge it again; skipped (exit 77) where
#                                           decay-calc is already installed or packages cannot be
#                                           installed
set -euo pipefail
mode=$1
build=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$here/../..")
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
app_id=$(sed -n 's/^DECAY_APP_ID:STRING=//p' "$build/CMakeCache.txt")
# The window's description as the build exported it.
DECAY_FORM1=${DECAY_FORM1:-$build/form1.sh}
source "$here/../lib/form1.sh"
title=$DECAY_TITLE

expected_files() {
  printf '%s\n' \
    usr/bin/decay-calc \
    "usr/share/applications/$app_id.desktop" \
    usr/share/doc/decay-calc/copyright \
    "usr/share/icons/hicolor/16x16/apps/$app_id.png" \
    "usr/share/icons/hicolor/32x32/apps/$app_id.png" \
    "usr/share/metainfo/$app_id.metainfo.xml" | sort
}

# run_logged NAME COMMAND...: runs COMMAND with its output in a log, and shows
# the log and stops when it fails.
run_logged() {
  local log="$work/$1.log"
  shift
  "$@" >"$log" 2>&1 || { echo "FAIL: $*" >&2; cat "$log" >&2; exit 1; }
}

# Builds the .deb into the work folder and sets deb to its path.
make_deb() {
  run_logged cpack cpack --config "$build/CPackConfig.cmake" -B "$work/package"
  deb=$(ls "$work"/package/decay-calc_*.deb)
}

source "$here/../lib/checks.sh"

# The copyright file's licence, as plain text: the License field's
# continuation lines, with " ." as an empty line.
licence_in_copyright() {
  sed -n '/^License: /,/^$/p' "$1" | sed '1d; /^$/d; s/^ //; s/^\.$//'
}
licence_in_source() {
  sed -n '/^Copyright (c) /,$p' "$source_dir/LICENSE" | sed '1,2d'
}

# check_addresses WHAT METAINFO HOMEPAGE SCREENSHOT: the metainfo carries
# exactly the addresses that are set, escaped for XML, and is valid.
check_addresses() {
  local metainfo=$2
  check "$1: home page" "$(sed 's/&/\&amp;/g' <<<"${3:+<url type=\"homepage\">$3</url>}")" \
    "$(grep -o '<url type="homepage">.*</url>' "$metainfo" || true)"
  check "$1: screenshot" "$(sed 's/&/\&amp;/g' <<<"${4:+<image>$4</image>}")" \
    "$(grep -o '<image>.*</image>' "$metainfo" || true)"
  local valid=yes
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || valid=no
  check "$1: metainfo is valid" yes "$valid"
  [ "$valid" = yes ] || cat "$work/appstream.log"
}

# start_program_in_x WHAT PROGRAM: shows its window on a private X server.
start_program_in_x() {
  source "$here/../lib/x_session.sh"
  start_x_session 1024x768
  unset QT_QPA_PLATFORM
  # A UTF-8 locale, as in a desktop session: in the C locale Qt sets the
  # window's WM_NAME to a Latin-1 rendering of the title, which xdotool's
  # search by name does not match.
  LC_ALL=C.UTF-8 "$2" &
  program_pid=$!
  x_session_pids=("$program_pid" "${x_session_pids[@]}")
  trap 'stop_x_session; cleanup' EXIT
  local window
  window=$(timeout 20 xdotool search --sync --limit 1 --name "$(title_pattern)" || true)
  check "$1 maps its window" yes "$([ -n "$window" ] && echo yes || echo no)"
  check "$1: title" "$title" "$([ -n "$window" ] && xdotool getwindowname "$window")"
  stop_x_session
}

case "$mode" in
files)
  run_logged install env DESTDIR="$work/root" cmake --install "$build" --prefix /usr
  check "installed files" "$(expected_files)" \
    "$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)"
  check "desktop entry is valid" yes \
    "$(yes_if desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop")"
  check "desktop entry name" "Name[ja]=$title" \
    "$(grep '^Name\[ja\]=' "$work/root/usr/share/applications/$app_id.desktop")"
  metainfo="$work/root/usr/share/metainfo/$app_id.metainfo.xml"
  check "licence in the metainfo" "<project_license>MIT</project_license>" \
    "$(grep -o '<project_license>.*</project_license>' "$metainfo")"
  check_addresses "this build" "$metainfo" \
    "$(sed -n 's/^DECAY_HOMEPAGE_URL:STRING=//p' "$build/CMakeCache.txt")" \
    "$(sed -n 's/^DECAY_SCREENSHOT_URL:STRING=//p' "$build/CMakeCache.txt")"

  # No address by default; each one where it is set. ".invalid" is reserved
  # and never resolves.
  for row in "default||" "both|https://decay-calc.invalid/?lang=ja&x=1|https://decay-calc.invalid/s.png"; do
    IFS='|' read -r name homepage screenshot <<<"$row"
    settings=()
    [ "$name" = default ] || settings=(-DDECAY_HOMEPAGE_URL="$homepage" -DDECAY_SCREENSHOT_URL="$screenshot")
    run_logged "configure-$name" cmake -S "$source_dir" -B "$work/configure-$name" -G Ninja \
      -DBUILD_TESTING=OFF "${settings[@]}"
    check_addresses "$name addresses" "$work/configure-$name/packaging/$app_id.metainfo.xml" \
      "$homepage" "$screenshot"
    check "$name addresses: package home page" "$homepage" \
      "$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "\(.*\)")$/\1/p' \
          "$work/configure-$name/CPackConfig.cmake")"
    check "$name addresses: copyright source" "${homepage:+Source: $homepage}" \
      "$(grep '^Source:' "$work/configure-$name/packaging/copyright" || true)"
  done

  make_deb
  check "package file name" "decay-calc_1.00_$(dpkg --print-architecture).deb" "$(basename "$deb")"
  check "package contents" "$(expected_files)" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-translations-l10n \
                "fonts-ipafont-gothic | "; do
    check "depends on $needed" yes "$(yes_if grep -qF "$needed" <<<"$depends")"
  done
  check "package home page" "$(sed -n 's/^DECAY_HOMEPAGE_URL:STRING=//p' "$build/CMakeCache.txt")" \
    "$(dpkg-deb -f "$deb" Homepage)"

  dpkg-deb -x "$deb" "$work/unpacked"
  copyright="$work/unpacked/usr/share/doc/decay-calc/copyright"
  check "copyright format" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$(head -n 1 "$copyright")"
  check "copyright holder" "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" \
    "$(grep '^Copyright:' "$copyright")"
  check "copyright licence name" "License: Expat" "$(grep '^License:' "$copyright")"
  check "copyright licence text is LICENSE's" "$(licence_in_source)" \
    "$(licence_in_copyright "$copyright")"

  # Whether apt could install it here, without installing it.
  apt-get install --simulate -q "$deb" >"$work/simulate.log" 2>&1 && status=0 || status=$?
  check "dependencies resolve" 0 "$status"
  check "installing it removes nothing" "" "$(grep '^Remv ' "$work/simulate.log" || true)"
  [ "$status" -eq 0 ] || cat "$work/simulate.log"
  ;;
run)
  make_deb
  dpkg-deb -x "$deb" "$work/unpacked"
  start_program_in_x "the unpacked program" "$work/unpacked/usr/bin/decay-calc"
  ;;
install)
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then as_root=(sudo -n); else
      echo "skipped: installing packages needs root or sudo"; exit 77
    fi
  fi
  if [ "$(dpkg-query -W -f='${db:Status-Status}' decay-calc 2>/dev/null || true)" = installed ]; then
    echo "skipped: decay-calc is already installed here, and stays as it is"; exit 77
  fi
  make_deb
  run_logged apt-install "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q "$deb"
  check "installed program" /usr/bin/decay-calc "$(command -v decay-calc)"
  start_program_in_x "the installed program" /usr/bin/decay-calc
  run_logged apt-purge "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get purge -y -q decay-calc
  check "purged" "" "$(dpkg-query -W -f='${db:Status-Status}' decay-calc 2>/dev/null || true)"
  ;;
*)
  echo "unknown mode: $mode" >&2
  exit 2
  ;;
esac

end_checks
