#!/usr/bin/env bash
# Installs the Debian 12 or 13 packages that a make target needs, and only those
# that are missing. Usage: scripts/install-deps.sh GROUP...
#   run   building and running the program
#   e2e   driving the program in a real X server, as a person would
#   desktops  the same under a Wayland compositor, and through the accessibility
#         bus with a screen reader (includes e2e)
#   package  building the Debian package (includes run)
#   package-arm64  cross-building it for arm64 (adds arm64 to dpkg's
#         architectures)
#   releases  building it in clean Debian 12, 13 and unstable roots, for amd64 and
#         arm64 (make test-releases)
#   screenshots  taking the README's two pictures (includes e2e)
#   windows  cross-building the Windows program and running its tests under
#         Wine (includes e2e)
#   windows-package  the Windows program's installer and zip (with windows)
#   web   building the web page with emscripten and serving it
#   web-test  the page's tests: Chromium, Firefox ESR and WebKitGTK driven from node,
#         and the page with a screen reader in Firefox ESR and Chromium (with web, e2e)
#   reproducible  building the release twice and comparing the builds
#   test  building and passing the tests, benchmarks and lint (includes all the above
#         but screenshots)
set -euo pipefail

packages_for() {
  case "$1" in
    run)
      echo cmake ninja-build make g++ qt6-base-dev libgl-dev qt6-translations-l10n \
           fonts-ipafont-gothic libfast-float-dev
      # Qt's window-system interface, for the window's size on Wayland.
      echo qt6-base-private-dev
      # libwayland's client, to ask a Wayland compositor whether it draws
      # the window's frame and for its outputs' scale; GIO, for GNOME's
      # settings of mutter.
      echo libwayland-dev libglib2.0-dev
      # The manual page's converter.
      echo scdoc ;;
    e2e)
      # imagemagick: screenshots of the window, compared pixel by pixel.
      echo xvfb openbox xdotool xclip wmctrl x11-utils imagemagick
      # Private session buses, and dbus-launch, which Qt would start where no
      # bus runs (as on any desktop) and the program must not.
      echo dbus-daemon dbus-bin dbus-x11 ;;
    desktops)
      packages_for e2e
      # A Wayland compositor on the X server, and Qt's Wayland plugin.
      echo weston qt6-wayland
      # A tiling compositor, headless; and Xwayland, for sway and for weston's
      # X clients.
      echo sway xwayland
      # The accessibility bus, its Python client, and a screen reader.
      echo at-spi2-core python3-pyatspi orca ;;
    package)
      # debian/control's Build-Depends, with those of the tests the build runs.
      packages_for run
      echo build-essential dpkg-dev debhelper appstream libgtest-dev locales-all python3 ;;
    package-arm64)
      # The build machine's tools, and the arm64 libraries that the program
      # links with: debian/control's Build-Depends without those of the tests.
      echo cmake ninja-build make dpkg-dev debhelper scdoc appstream libfast-float-dev \
           crossbuild-essential-arm64
      echo qt6-base-dev:arm64 qt6-base-private-dev:arm64 libwayland-dev:arm64 libglib2.0-dev:arm64 libgl-dev:arm64 ;;
    releases)
      # The clean roots, and the source package that is built in them; qemu
      # for the arm64 programs that the arm64 builds' tests start.
      echo pbuilder debootstrap debian-archive-keyring dpkg-dev git qemu-user-static
      # Install, removal and purge of the built package, as Debian's QA checks them.
      echo piuparts ;;
    screenshots)
      # The window on openbox; the page in headless Chromium, driven from node.
      packages_for e2e
      echo chromium chromium-sandbox fonts-ipafont-gothic nodejs
      command -v npm >/dev/null || echo npm ;;
    windows)
      packages_for e2e
      echo cmake ninja-build make g++ g++-mingw-w64-x86-64-posix wine wine64 \
           python3-pefile googletest fonts-ipafont-gothic libfast-float-dev ;;
    windows-package)
      # dpkg-parsechangelog: the packed files' date, debian/changelog's.
      # osslsigncode: the files' Authenticode signatures; gnupg: SHA256SUMS's;
      # openssl and python3: the test CA and time-stamp server.
      # python3-pefile: the winget manifests take the names from setup itself;
      # python3-yaml: their test reads them.
      echo nsis zip dpkg-dev osslsigncode gnupg openssl python3 python3-pefile python3-yaml ;;
    web)
      echo cmake ninja-build make g++ emscripten nodejs libfast-float-dev python3
      # The page's own Japanese face, cut from Noto Sans CJK JP with fontTools.
      echo fonts-noto-cjk python3-fonttools python3-brotli ;;
    web-test)
      packages_for web
      # GoogleTest: its sources for the module's tests, its library for the
      # native build of the host programs.
      # chromium-sandbox: Chromium's own sandbox where the system gives it no
      # user namespaces (in a chroot, for one).
      echo googletest libgtest-dev chromium chromium-sandbox fonts-ipafont-gothic
      # The page in the two other engines: Firefox ESR, and WebKitGTK through
      # its WebDriver, which shows its browser on a private X server.
      # ImageMagick's import takes the X server's picture of WebKit's window.
      echo firefox-esr webkit2gtk-driver xvfb openbox x11-utils xdotool imagemagick
      # A Latin face alone, for the page on a machine with no Japanese face.
      echo fonts-dejavu-core
      # The page printed to PDF: its pages counted and drawn as pixels.
      echo poppler-utils
      # The page with the screen reader Orca, in Firefox ESR and in Chromium,
      # on the session and accessibility bus of the desktops' tests.
      packages_for e2e
      echo at-spi2-core python3-pyatspi orca procps
      # npm comes with Debian's node as a package of its own, and inside some
      # other builds of node (which conflict with Debian's npm).
      command -v npm >/dev/null || echo npm ;;
    test)
      packages_for run
      packages_for e2e
      packages_for windows
      # Building the Windows installer and zip, and unpacking the zip.
      packages_for windows-package
      echo unzip
      packages_for desktops
      packages_for web-test
      # A locale with a decimal comma, to show that no number depends on it.
      echo libgtest-dev libbenchmark-dev locales-all clang libclang-rt-dev
      # The benchmarks' start-up timer, and make lint.
      echo libx11-dev clang-tidy
      # Validating and building the Debian package; lintian, and
      # hardening-check (in devscripts).
      packages_for package
      echo desktop-file-utils appstream lintian devscripts
      packages_for reproducible ;;
    reproducible)
      # Comparing two builds of the release (make test-reproducible):
      # diffoscope to explain a difference, faketime to move the clock, the
      # Japanese locale to build in, reprotest to build the source package
      # twice.
      # unzip: the signed program out of the zip, to verify it.
      echo diffoscope-minimal faketime locales-all reprotest unzip ;;
    *)
      echo "unknown group: $1" >&2
      exit 2 ;;
  esac
}

wanted=()
for group in "$@"; do
  read -r -a list <<<"$(packages_for "$group" | tr '\n' ' ')"
  wanted+=("${list[@]}")
done

# Each package once, in a stable order; those not installed, in one query.
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | sort -u)
# A package of another architecture is asked for as NAME:ARCH.
mapfile -t missing < <(dpkg-query -W -f='${db:Status-Status} ${Package} ${Package}:${Architecture}\n' \
  "${wanted[@]}" 2>/dev/null | awk '$1 == "installed" { print $2; print $3 }' | sort -u |
  comm -23 <(printf '%s\n' "${wanted[@]}") -)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
# Everything that needs root runs in one step, so that sudo asks for a
# password at most once, here, before anything is built, and never in the
# middle of a run; without a terminal to ask on, it fails at once.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "$0: installing packages needs root or sudo" >&2; exit 1; }
  if [ -t 0 ]; then
    sudo -v || exit 1
  elif ! sudo -n true 2>/dev/null; then
    echo "$0: installing packages needs root, or sudo without a password where there is no terminal" >&2
    exit 1
  fi
  as_root=(sudo -n)
fi
# A font package's set-up can touch its folder after fontconfig has cached it
# (fonts-urw-base35 does); every program would then write a cache of its own
# under the home folder: the system's font cache is brought up to date too.
# The architectures of those asked for as NAME:ARCH are added to dpkg's.
mapfile -t foreign < <(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u |
  comm -23 - <({ dpkg --print-architecture; dpkg --print-foreign-architectures; } | sort))
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive FOREIGN="${foreign[*]}" sh -ec '
  for arch in $FOREIGN; do dpkg --add-architecture "$arch"; done
  apt-get update -q
  apt-get install -y -q --no-install-recommends "$@"
  if command -v fc-cache >/dev/null; then fc-cache --system-only; fi' install-deps "${missing[@]}"
