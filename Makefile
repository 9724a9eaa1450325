# Two commands set up a fresh Debian 12 or 13 machine: `make run` and `make test`.
# Each installs the Debian packages it needs where they are missing.

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
WINDOWS_DIR ?= build-windows
WEB_DIR ?= build-web
WEB_PORT ?= 8000
FUZZ_SECONDS ?= 600
# Warnings are errors in CI.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -G Ninja -DDECAY_WERROR=$(WERROR)

.PHONY: all deps-run deps-test build run test test-native test-install test-asan test-fuzz fuzz lint package package-arm64 install test-releases bench exhaustive golden screenshots clean windows windows-package test-windows bench-windows web run-web test-web bench-web

all: build

deps-run:
	scripts/install-deps.sh run

deps-test:
	scripts/install-deps.sh test

build: deps-run
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/app/decay-calc

# The Debian package, built by dpkg-buildpackage from debian/ in a copy of the
# source under $(PACKAGE_DIR): decay-calc_1.00-1_amd64.deb and its dbgsym.
PACKAGE_DIR = $(BUILD_DIR)/package
package:
	scripts/install-deps.sh package
	scripts/build-deb.sh $(PACKAGE_DIR)

# The same package cross-built for arm64 (64-bit Raspberry Pi OS and other
# arm64 machines), without its tests: decay-calc_1.00-1_arm64.deb and its
# dbgsym in $(PACKAGE_ARM64_DIR). Adds arm64 to dpkg's architectures, for
# Qt's arm64 libraries.
PACKAGE_ARM64_DIR = $(BUILD_DIR)/package-arm64
package-arm64:
	scripts/install-deps.sh package-arm64
	scripts/build-deb.sh --host-arch arm64 $(PACKAGE_ARM64_DIR)

# The Debian package built from the working tree in clean Debian 12, 13 and
# unstable roots by pbuilder, for amd64 and (cross-built, its tests under
# qemu) arm64, with the tests that the build runs; roots, caches and results
# in $(RELEASES_DIR), which make clean leaves (its files are root's). Needs
# root, so not part of make test.
RELEASES_DIR ?= build-releases
test-releases:
	scripts/test-releases.sh $(RELEASES_DIR)

# Installs what `make build` built under PREFIX (default /usr/local), without
# building: `sudo make install` leaves no file of root's in $(BUILD_DIR) (the
# install manifest that CMake writes there is given the folder's owner).
PREFIX ?= /usr/local
install:
	@test -f $(BUILD_DIR)/cmake_install.cmake || \
	  { echo "Nothing is built in $(BUILD_DIR): run make build first (not as root)." >&2; exit 1; }
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	chown --reference=$(BUILD_DIR) $(BUILD_DIR)/install_manifest.txt

# The whole suite on the normal build, the unit and window tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, half a minute of fuzzing,
# the Windows program under Wine and the web page in Chromium, Firefox ESR and WebKitGTK: the
# packages first, then each phase with its time, and a failure if the suite left a file or a
# process behind.
TEST_PHASES = test-native test-asan test-fuzz test-windows test-web
test: deps-test
	tests/lib/suite_run.sh $(MAKE) --no-print-directory -- $(TEST_PHASES)

test-native: deps-test
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $$(nproc)

# Installs the Debian package on this machine, starts it and purges it again:
# the one test that changes the machine, so not part of make test. Where
# decay-calc is already installed, or packages cannot be installed, it says
# that it skips and changes nothing.
test-install: package
	scripts/install-deps.sh e2e
	@status=0; tests/packaging/package_test.sh install $(PACKAGE_DIR) || status=$$?; \
	  [ $$status -eq 0 ] || [ $$status -eq 77 ]

test-asan: deps-test
	cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=ON -DDECAY_SANITIZE=ON \
	  -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_DIR)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $$(nproc) -LE "end-to-end|packaging"

# The Windows program, cross-built with mingw-w64:
# $(WINDOWS_DIR)/app/decay-calc.exe, one static file that runs without
# installation.
WINDOWS_CONFIGURE = cmake -S . -B $(WINDOWS_DIR) $(CMAKE_FLAGS) \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release

windows:
	scripts/install-deps.sh windows
	$(WINDOWS_CONFIGURE)
	cmake --build $(WINDOWS_DIR) --target decay-calc

# Its installer and portable zip, in $(WINDOWS_DIR):
# decay-calc-1.00-setup.exe and decay-calc-1.00-win64.zip; signed as the
# release's settings (below) say, with the detached signatures in
# $(WINDOWS_DIR)/signatures. The tests' build is never signed: they compare
# the installed program with the one built.
WINDOWS_SIGNING = -DDECAY_SIGN_CERT=$(abspath $(SIGN_CERT)) -DDECAY_SIGN_KEY=$(abspath $(SIGN_KEY)) \
  -DDECAY_SIGN_TIMESTAMP_URL=$(SIGN_TIMESTAMP_URL) -DDECAY_SIGNATURES=$(abspath $(SIGNATURES)) \
  -DDECAY_SIGN_CA_FILE=$(abspath $(SIGN_CA_FILE))
WINDOWS_UNSIGNED = -DDECAY_SIGN_CERT= -DDECAY_SIGN_KEY= -DDECAY_SIGN_TIMESTAMP_URL= \
  -DDECAY_SIGNATURES= -DDECAY_SIGN_CA_FILE=
windows-package:
	scripts/install-deps.sh windows windows-package
	$(WINDOWS_CONFIGURE) $(WINDOWS_SIGNING)
	cmake --build $(WINDOWS_DIR) --target windows-package

# Its tests, run under Wine in one session of Xvfb, openbox and a warm
# wineserver per Wine prefix (in $(WINDOWS_DIR)/wine).
test-windows: deps-test
	$(WINDOWS_CONFIGURE) -DBUILD_TESTING=ON $(WINDOWS_UNSIGNED)
	cmake --build $(WINDOWS_DIR)
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $$(nproc)

# The Windows program's start-up under Wine beside a bare Win32 window.
bench-windows: deps-test
	$(WINDOWS_CONFIGURE) -DDECAY_BUILD_BENCH=ON
	cmake --build $(WINDOWS_DIR)
	bench/window_startup_wine.sh $(WINDOWS_DIR)

# The web page, built with emscripten: $(WEB_DIR)/decay-calc.html, one file
# that holds its script, its style and the WebAssembly module; and its hosted
# copy, $(WEB_DIR)/web/, a folder to publish that phones install and use
# offline (its manifest, icons and service worker beside the page).
WEB_CONFIGURE = cmake -S . -B $(WEB_DIR) $(CMAKE_FLAGS) \
  -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release

web:
	scripts/install-deps.sh web
	$(WEB_CONFIGURE)
	cmake --build $(WEB_DIR) --target web_page web_hosted

# Serves the page's folder on this machine only.
run-web: web
	@echo "The page: http://127.0.0.1:$(WEB_PORT)/decay-calc.html (Ctrl+C stops the server)"
	@echo "Its hosted copy: http://127.0.0.1:$(WEB_PORT)/web/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)

# puppeteer-core, from the committed lockfile, with npm's cache and logs in
# the build folder.
WEB_NODE_DIR = $(WEB_DIR)/puppeteer
$(WEB_NODE_DIR)/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	mkdir -p $(WEB_NODE_DIR)
	cp tests/web/package.json tests/web/package-lock.json $(WEB_NODE_DIR)/
	cd $(WEB_NODE_DIR) && npm ci --cache "$(CURDIR)/$(WEB_DIR)/npm-cache" --ignore-scripts \
	  --no-audit --no-fund --no-update-notifier

# The page's first paint and first answer beside a page with a stand-in for
# its module, and its size; and in Chromium, how often a screen reader hears
# of the end of loading before the start focus, on an idle core and on one
# shared with eight busy loops.
bench-web:
	scripts/install-deps.sh web-test
	$(WEB_CONFIGURE) -DDECAY_BUILD_BENCH=ON
	cmake --build $(WEB_DIR)
	$(MAKE) $(WEB_NODE_DIR)/node_modules/.package-lock.json
	NODE_PATH=$(WEB_NODE_DIR)/node_modules node bench/web_page_bench.js $(WEB_DIR)/decay-calc.html \
	  $(WEB_DIR)/bench/decay-calc-stub.html
	bench/web_load_order.sh $(WEB_DIR)/decay-calc.html 20
	bench/web_load_order.sh $(WEB_DIR)/decay-calc.html 40 8

# calc/'s tests and the digits under node, the page in Chromium, Firefox ESR and WebKitGTK.
test-web:
	scripts/install-deps.sh web-test
	$(WEB_CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(WEB_DIR)
	$(MAKE) $(WEB_NODE_DIR)/node_modules/.package-lock.json
	ctest --test-dir $(WEB_DIR) --output-on-failure -j $$(nproc)

FUZZ_CONFIGURE = cmake -S . -B $(FUZZ_DIR) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDECAY_BUILD_FUZZ=ON -DDECAY_FRONT_END=none \
  -DBUILD_TESTING=ON

test-fuzz: deps-test
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_DIR)
	ctest --test-dir $(FUZZ_DIR) --output-on-failure

# A longer fuzzing run: make fuzz FUZZ_SECONDS=3600
fuzz: deps-test
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_DIR)
	$(FUZZ_DIR)/tests/fuzz/commands_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	  -print_final_stats=1 $(FUZZ_DIR)/tests/fuzz/corpus tests/fuzz/seeds

# An optimised build of everything, tests and benchmarks included.
BENCH_CONFIGURE = cmake -S . -B $(BENCH_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=ON -DDECAY_BUILD_BENCH=ON

# clang-tidy's bugprone and performance checks (.clang-tidy) over every source.
lint: deps-test
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR)
	$(FUZZ_CONFIGURE)
	run-clang-tidy -quiet -p $(BENCH_DIR) '^$(CURDIR)/(calc|window|app|tests|bench)/'
	run-clang-tidy -quiet -p $(FUZZ_DIR) '^$(CURDIR)/tests/fuzz/'

bench: deps-test
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR)
	$(BENCH_DIR)/bench/calc_bench
	$(BENCH_DIR)/bench/paste_bench
	bench/window_startup.sh $(BENCH_DIR)
	bench/display_choice.sh $(BENCH_DIR)
	$(MAKE) bench-windows
	$(MAKE) bench-web
	bench/wayland_first_frame.sh $(BENCH_DIR)

# Every one of the 2^32 singles formats to a text that reads back, and to the
# texts of the golden file natively and under node; minutes.
exhaustive: deps-test
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR) --target all_singles single_text_digests
	$(BENCH_DIR)/tests/all_singles
	$(WEB_CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(WEB_DIR) --target single_text_digests
	bash tests/exhaustive/single_texts_golden.sh $(BENCH_DIR)/tests/single_text_digests \
	  $(WEB_DIR)/tests/single_text_digests.js

# Remakes the golden digits from the optimised native build: the formulas'
# strides (seconds) and the texts of every single (minutes). Review the
# difference, and say in the commit why the digits moved.
golden: deps-test
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR) --target formula_stride single_text_digests
	$(BENCH_DIR)/tests/calc/formula_stride >$(BENCH_DIR)/formula_stride.digests
	bash tests/lib/golden_digits.sh --remake tests/calc/formula_stride.golden \
	  $(BENCH_DIR)/formula_stride.digests
	bash tests/exhaustive/single_texts_golden.sh --remake $(BENCH_DIR)/tests/single_text_digests

# The README's two pictures, from today's build: the window on a private X
# server with openbox's frame, and the page in headless Chromium.
screenshots: build web
	scripts/install-deps.sh screenshots
	$(MAKE) $(WEB_NODE_DIR)/node_modules/.package-lock.json
	scripts/screenshots.sh $(BUILD_DIR)/app/decay-calc $(WEB_DIR)/decay-calc.html \
	  $(WEB_NODE_DIR)/node_modules

# What a release hands out, built afresh into $(RELEASE_DIR) by the targets
# above, with SHA256SUMS: the same bytes from the same commit on every build.
RELEASE_DIR ?= build-release
# The release's settings: make variables (make release GPG_KEY=...), or the
# same assignments in the file RELEASE_SETTINGS names, which git ignores.
#   SIGN_CERT, SIGN_KEY   the Authenticode certificate (PEM, its chain after
#                         it) and key (PEM) that sign the Windows files
#   SIGN_TIMESTAMP_URL    the RFC 3161 time-stamp server they are stamped by
#   SIGNATURES            instead of a key: a folder holding a release's
#                         detached signatures, attached to this build's files
#   SIGN_CA_FILE          the CAs those are checked against (the system's
#                         by default)
#   GPG_KEY               the OpenPGP key that signs SHA256SUMS
#   RELEASE_URL           the address the files are published under, ending
#                         in "/": the winget and Scoop manifests name it
RELEASE_SETTINGS ?= release-settings.mk
-include $(RELEASE_SETTINGS)
RELEASE_VARIABLES = SIGN_CERT SIGN_KEY SIGN_TIMESTAMP_URL SIGNATURES SIGN_CA_FILE GPG_KEY RELEASE_URL
.PHONY: release test-reproducible
release:
	MAKE="$(MAKE)" $(foreach v,$(RELEASE_VARIABLES),$(v)='$($(v))') scripts/release.sh $(RELEASE_DIR)

# The release built twice, in two folders, at two times, with another time
# zone, locale, umask and user, and the two SHA256SUMS compared.
test-reproducible:
	MAKE="$(MAKE)" scripts/test-reproducible.sh

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) $(WEB_DIR) $(RELEASE_DIR)
