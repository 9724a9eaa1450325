#!/usr/bin/env bash
# Checks the program's installation and its Debian package.
# Usage: package_test.sh files BUILD-DIR    install into a temporary prefix, validate the desktop
#                                           files, and compare the .deb's contents and dependencies
#        package_test.sh install BUILD-DIR  install the .deb on this machine, start the installed
#                                           program on a private X server, and remove it again;
#                                           skipped (exit 77) where packages cannot be installed
set -euo pipefail
mode=$1
build=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app_id=$(sed -n 's/^DECAY_APP_ID:STRING=//p' "$build/CMakeCache.txt")

expected_files() {
  printf '%s\n' \
    usr/bin/decay-calc \
    "usr/share/applications/$app_id.desktop" \
    "usr/share/icons/hicolor/16x16/apps/$app_id.png" \
    "usr/share/icons/hicolor/32x32/apps/$app_id.png" \
    "usr/share/metainfo/$app_id.metainfo.xml" | sort
}

make_deb() {
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
  ls "$work"/package/decay-calc_*.deb
}

failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

case "$mode" in
files)
  DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
  check "installed files" "$(expected_files)" "$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)"
  desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" &&
    check "desktop entry is valid" yes yes || check "desktop entry is valid" yes no
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" &&
    check "metainfo is valid" yes yes || check "metainfo is valid" yes no
  check "desktop entry name" "Name[ja]=年代測定支援ソフト「ペポラ」(^^;)" \
    "$(grep '^Name\[ja\]=' "$work/root/usr/share/applications/$app_id.desktop")"

  deb=$(make_deb)
  check "package file name" "decay-calc_1.00_$(dpkg --print-architecture).deb" "$(basename "$deb")"
  check "package contents" "$(expected_files)" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-translations-l10n \
                "fonts-ipafont-gothic | "; do
    check "depends on $needed" yes "$(grep -qF "$needed" <<<"$depends" && echo yes || echo no)"
  done
  ;;
install)
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then as_root=(sudo -n); else
      echo "skipped: installing packages needs root or sudo"; exit 77
    fi
  fi
  deb=$(make_deb)
  installed_before=$(dpkg-query -W -f='${db:Status-Status}' decay-calc 2>/dev/null || true)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; exit 1; }
  check "installed program" /usr/bin/decay-calc "$(command -v decay-calc)"

  source "$here/../e2e/x_session.sh"
  start_x_session 1024x768
  # The Japanese title is matched by xdotool only where the program and
  # xdotool run in a UTF-8 locale, which a bare Debian's login shell lacks.
  export LC_ALL=C.UTF-8
  unset QT_QPA_PLATFORM
  /usr/bin/decay-calc &
  x_session_pids=("$!" "${x_session_pids[@]}")
  window=$(timeout 20 xdotool search --sync --limit 1 --name '年代測定支援ソフト' || true)
  check "installed program maps its window" yes "$([ -n "$window" ] && echo yes || echo no)"
  stop_x_session
  if [ "$installed_before" != installed ]; then
    "${as_root[@]}" apt-get remove -y -q decay-calc >/dev/null 2>&1
  fi
  ;;
*)
  echo "unknown mode: $mode" >&2
  exit 2
  ;;
esac

echo "$failures failed"
[ "$failures" -eq 0 ]
