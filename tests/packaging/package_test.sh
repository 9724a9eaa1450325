#!/usr/bin/env bash
# Checks the program's installation and its Debian package. Only `install`
# changes this machine; `make test` runs the other three.
# Usage: package_test.sh build BUILD-DIR      build the Debian package as `make package` does,
#                                             without running the tests again (nocheck), into
#                                             BUILD-DIR/package-test
#        package_test.sh files BUILD-DIR      install into a temporary prefix and validate the
#                                             desktop files and manual pages; check the package
#                                             that `build` made: its contents, lintian,
#                                             hardening, copyright, addresses, maintainer, and
#                                             that its dependencies resolve
#        package_test.sh run BUILD-DIR        unpack that package into a temporary folder and
#                                             start its program on a private X server
#        package_test.sh install PACKAGE-DIR  install the .deb in PACKAGE-DIR (`make package`'s)
#                                             on this machine, start the installed program, and
#                                             purge it again; skipped (exit 77) where decay-calc
#                                             is already installed or packages cannot be installed
set -euo pipefail
mode=$1
dir=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$here/../..")
source "$here/../lib/session.sh"
work=$(mktemp -d)
on_exit rm -rf "$work"
arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}  # the program's own version, without Debian's revision
# The window's title, as the build exported it (form1.sh in the build folder;
# for `install`, in the package's own build).
if [ "$mode" = install ]; then
  form1=$(ls "$dir/decay-calc-$upstream"/obj-*/form1.sh 2>/dev/null | head -n 1)
else
  form1="$dir/form1.sh"
fi
[ -f "$form1" ] || { echo "FAIL: no form1.sh of the build in $dir" >&2; exit 1; }
source "$form1"
title=$DECAY_TITLE
# AppStream's name: the one between the title's brackets.
short_name=${title#*「}
short_name=${short_name%%」*}

# cache_value BUILD-DIR NAME: a setting of that build.
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# expected_files APP-ID MAN-SUFFIX: what the program installs, for the man
# pages' file names as installed (".gz" in the package).
expected_files() {
  local size
  {
    printf '%s\n' \
      usr/bin/decay-calc \
      "usr/share/applications/$1.desktop" \
      "usr/share/man/man1/decay-calc.1$2" \
      "usr/share/man/ja/man1/decay-calc.1$2" \
      "usr/share/metainfo/$1.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do
      echo "usr/share/icons/hicolor/${size}x$size/apps/$1.png"
    done
  } | sort
}

# run_logged NAME COMMAND...: runs COMMAND with its output in a log, and shows
# the log and stops when it fails.
run_logged() {
  local log="$work/$1.log"
  shift
  "$@" >"$log" 2>&1 || { echo "FAIL: $*" >&2; cat "$log" >&2; exit 1; }
}

# find_deb DIR: sets deb to the package in DIR.
find_deb() {
  deb="$1/decay-calc_${version}_$arch.deb"
  [ -f "$deb" ] || { echo "FAIL: no $deb: build the package first" >&2; exit 1; }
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
# exactly the addresses that are set, escaped for XML, and is valid. With no
# home page set, none is made up, and that is the one finding let pass
# (AppStream 1.0 warns of it; 0.16 neither warns nor knows the tag).
check_addresses() {
  local metainfo=$2 lenient=()
  check "$1: home page" "$(sed 's/&/\&amp;/g' <<<"${3:+<url type=\"homepage\">$3</url>}")" \
    "$(grep -o '<url type="homepage">.*</url>' "$metainfo" || true)"
  check "$1: screenshot" "$(sed 's/&/\&amp;/g' <<<"${4:+<image>$4</image>}")" \
    "$(grep -o '<image>.*</image>' "$metainfo" || true)"
  [ -n "$3" ] || lenient=(--override=url-homepage-missing=info)
  local valid=yes
  appstreamcli validate --no-net "${lenient[@]}" "$metainfo" >"$work/appstream.log" 2>&1 || valid=no
  if [ "$valid" = no ] && grep -q "'url-homepage-missing' is not recognized" "$work/appstream.log"; then
    valid=yes
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || valid=no
  fi
  check "$1: metainfo is valid" yes "$valid"
  [ "$valid" = yes ] || cat "$work/appstream.log"
}

# check_desktop_files WHAT ROOT APP-ID: the desktop entry and the metainfo
# under ROOT are valid and name the program as the window does.
check_desktop_files() {
  local desktop="$2/usr/share/applications/$3.desktop" metainfo="$2/usr/share/metainfo/$3.metainfo.xml"
  check "$1: desktop entry is valid" yes "$(yes_if desktop-file-validate "$desktop")"
  check "$1: desktop entry name" "Name[ja]=$title" "$(grep '^Name\[ja\]=' "$desktop")"
  check "$1: metainfo name" "<name>$short_name</name>" "$(grep -o '<name>.*</name>' "$metainfo" | head -n 1)"
  check "$1: metainfo summary" "<summary xml:lang=\"ja\">$title</summary>" \
    "$(grep -o '<summary xml:lang="ja">.*</summary>' "$metainfo")"
  check "$1: licence in the metainfo" "<project_license>MIT</project_license>" \
    "$(grep -o '<project_license>.*</project_license>' "$metainfo")"
}

# check_man_pages WHAT ROOT: decay-calc(1) in English and Japanese formats
# with no warning (as lintian reads it) and names the window's title.
check_man_pages() {
  local page language heading
  for language in en ja; do
    page="$2/usr/share/man/man1/decay-calc.1"
    heading=NAME
    [ "$language" = en ] || { page="$2/usr/share/man/$language/man1/decay-calc.1"; heading=名前; }
    [ -f "$page" ] || page="$page.gz"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
      >"$work/man.out" 2>"$work/man.log" || true
    check "$1: $language manual page formats without warnings" "" "$(cat "$work/man.log")"
    # Wide enough that the title stays on one line.
    LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" >"$work/man.txt" 2>/dev/null || true
    check "$1: $language manual page's first heading" "$heading" "$(grep -m 1 -v '^decay-calc(1)\|^$' "$work/man.txt")"
    check "$1: $language manual page names the window" yes \
      "$(yes_if grep -qF "$title" "$work/man.txt")"
  done
}

# check_hardening WHAT PROGRAM: hardening-check finds each protection.
check_hardening() {
  hardening-check "$2" >"$work/hardening.log" 2>&1 || true
  local feature
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                 "Read-only relocations" "Immediate binding"; do
    check "$1: $feature" yes \
      "$(sed -n "s/^ $feature: \(yes\).*/\1/p" "$work/hardening.log")"
  done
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
  watch "$1" "$program_pid"
  local window
  window=$(timeout 20 xdotool search --sync --limit 1 --name "${title%%「*}" || true)
  check "$1 maps its window" yes "$([ -n "$window" ] && echo yes || echo no)"
  check "$1: title" "$title" "$([ -n "$window" ] && xdotool getwindowname "$window")"
  unwatch "$program_pid"
  stop_process "$program_pid"
}

case "$mode" in
build)
  # As `make package` builds it, with the default maintainer and addresses;
  # the other settings are checked on the prepared source (files).
  run_logged build-deb env -u DEBFULLNAME -u DEBEMAIL -u DECAY_HOMEPAGE_URL \
    -u DECAY_SCREENSHOT_URL DEB_BUILD_OPTIONS=nocheck \
    "$source_dir/scripts/build-deb.sh" "$dir/package-test"
  find_deb "$dir/package-test"
  echo "built $deb"
  ;;
files)
  build=$dir
  app_id=$(cache_value "$build" DECAY_APP_ID)
  # What `make install` installs, into a temporary prefix.
  run_logged install env DESTDIR="$work/root" cmake --install "$build" --prefix /usr
  check "installed files" "$(expected_files "$app_id" "" | sort)" \
    "$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)"
  check_desktop_files "installed" "$work/root" "$app_id"
  check_addresses "this build" "$work/root/usr/share/metainfo/$app_id.metainfo.xml" \
    "$(cache_value "$build" DECAY_HOMEPAGE_URL)" "$(cache_value "$build" DECAY_SCREENSHOT_URL)"
  check_man_pages "installed" "$work/root"
  if [ "$(cache_value "$build" DECAY_HARDENING)" = ON ] &&
     [[ "$(cache_value "$build" CMAKE_BUILD_TYPE)" =~ ^(Release|RelWithDebInfo|MinSizeRel)$ ]]; then
    check_hardening "this build" "$build/app/decay-calc"
  fi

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
  done

  # The package's source as `make package` prepares it: the maintainer from
  # DEBFULLNAME and DEBEMAIL, each falling back to debian/control's, and the
  # home page where one is set.
  default_maintainer=$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")
  for row in "default|||" \
             "both|O'Hara & Söhne|oh@decay-calc.invalid|https://decay-calc.invalid/?a=1&b=2" \
             "email only||me@decay-calc.invalid|" \
             "name in the email||Ann Example <ann@decay-calc.invalid>|"; do
    IFS='|' read -r name full_name email homepage <<<"$row"
    expected_maintainer=$default_maintainer
    [ -z "$full_name" ] || expected_maintainer="$full_name <${default_maintainer#*<}"
    case "$email" in
      "") ;;
      *\<*) expected_maintainer=$email ;;
      *) expected_maintainer="${expected_maintainer% <*} <$email>" ;;
    esac
    prepared="$work/prepared-${name// /-}"
    settings=()
    [ -z "$full_name" ] || settings+=(DEBFULLNAME="$full_name")
    [ -z "$email" ] || settings+=(DEBEMAIL="$email")
    [ -z "$homepage" ] || settings+=(DECAY_HOMEPAGE_URL="$homepage")
    run_logged "prepare-${name// /-}" env -u DEBFULLNAME -u DEBEMAIL -u DECAY_HOMEPAGE_URL \
      "${settings[@]}" "$source_dir/scripts/build-deb.sh" --prepare "$prepared"
    debian="$prepared/decay-calc-$upstream/debian"
    check "$name settings: maintainer" "$expected_maintainer" \
      "$(sed -n 's/^Maintainer: //p' "$debian/control")"
    check "$name settings: changelog's maintainer" "$expected_maintainer" \
      "$(dpkg-parsechangelog -l "$debian/changelog" -S Maintainer)"
    check "$name settings: home page" "$homepage" "$(sed -n 's/^Homepage: //p' "$debian/control")"
    check "$name settings: copyright source" "${homepage:+Source: $homepage}" \
      "$(grep '^Source:' "$debian/copyright" || true)"
  done
  check "source copy leaves out the build folders" "" \
    "$(ls -d "$work/prepared-default/decay-calc-$upstream"/build* 2>/dev/null || true)"

  # The package that `build` made.
  packages="$build/package-test"
  find_deb "$packages"
  dpkg-deb -x "$deb" "$work/unpacked"
  # lintian's overrides: the first upload closes no bug, and the home page
  # is missing where this AppStream asks for one (1.0 does, 0.16 does not).
  overrides=usr/share/lintian/overrides/decay-calc
  homepage_override=no
  if { appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml" || true; } |
     grep -q url-homepage-missing; then
    homepage_override=yes
  fi
  check "lintian's override of the missing home page, where AppStream asks for one" \
    "$homepage_override" "$(yes_if grep -qx appstream-metadata-validation-failed "$work/unpacked/$overrides")"
  check "package contents" \
    "$( (expected_files "$app_id" .gz; printf '%s\n' usr/share/doc/decay-calc/changelog.Debian.gz \
          usr/share/doc/decay-calc/copyright $overrides) | sort)" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)"
  check "package version is the program's" "<release version=\"$upstream\"" \
    "$(grep -o '<release version="[^"]*"' "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml")"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-translations-l10n \
                "fonts-ipafont-gothic | "; do
    check "depends on $needed" yes "$(yes_if grep -qF "$needed" <<<"$depends")"
  done
  check "package maintainer" "$default_maintainer" "$(dpkg-deb -f "$deb" Maintainer)"
  check "package home page" "" "$(dpkg-deb -f "$deb" Homepage)"
  check_desktop_files "package" "$work/unpacked" "$app_id"
  check_addresses "package" "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml" "" ""
  check_man_pages "package" "$work/unpacked"
  check_hardening "package" "$work/unpacked/usr/bin/decay-calc"

  # Its debugging symbols, for the program's build id.
  dbgsym="$packages/decay-calc-dbgsym_${version}_$arch.deb"
  build_id=$(readelf -n "$work/unpacked/usr/bin/decay-calc" | sed -n 's/^ *Build ID: //p')
  check "debugging symbols for the program" "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" \
    "$( [ -f "$dbgsym" ] && dpkg-deb -c "$dbgsym" | awk '{print $6}' | sed 's|^\./||' | grep '\.debug$')"

  copyright="$work/unpacked/usr/share/doc/decay-calc/copyright"
  check "copyright format" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$(head -n 1 "$copyright")"
  check "copyright holder" "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" \
    "$(grep '^Copyright:' "$copyright")"
  check "copyright licence name" "License: Expat" "$(grep '^License:' "$copyright")"
  check "copyright licence text is LICENSE's" "$(licence_in_source)" \
    "$(licence_in_copyright "$copyright")"

  # lintian on everything the build made, errors and warnings alike; its
  # temporary folder is the test's, since it leaves a database file there.
  TMPDIR=$work lintian --fail-on error,warning --tag-display-limit 0 "$packages/decay-calc_${version}_$arch.changes" \
    >"$work/lintian.log" 2>&1 && status=0 || status=$?
  check "lintian finds no error or warning" 0 "$status"
  [ "$status" -eq 0 ] || cat "$work/lintian.log"

  # Whether apt could install it here, without installing it.
  apt-get install --simulate -q "$deb" >"$work/simulate.log" 2>&1 && status=0 || status=$?
  check "dependencies resolve" 0 "$status"
  check "installing it removes nothing" "" "$(grep '^Remv ' "$work/simulate.log" || true)"
  [ "$status" -eq 0 ] || cat "$work/simulate.log"
  ;;
run)
  find_deb "$dir/package-test"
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
  find_deb "$dir"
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
