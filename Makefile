# Two commands set up a fresh Debian 12 machine: `make run` and `make test`.
# Each installs the Debian packages it needs where they are missing.

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
# Warnings are errors in CI.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -G Ninja -DDECAY_WERROR=$(WERROR)

.PHONY: all deps-run deps-test build run test test-asan test-fuzz fuzz lint package install bench exhaustive screenshot clean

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

# The Debian package, in $(BUILD_DIR).
package: build
	scripts/install-deps.sh package
	cmake --build $(BUILD_DIR) --target package

# Installs under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The whole suite on the normal build, the unit and window tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and half a minute of fuzzing.
test: deps-test
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $$(nproc)
	$(MAKE) test-asan
	$(MAKE) test-fuzz

test-asan: deps-test
	cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=ON -DDECAY_SANITIZE=ON \
	  -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_DIR)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $$(nproc) -LE "end-to-end|packaging"

FUZZ_CONFIGURE = cmake -S . -B $(FUZZ_DIR) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDECAY_BUILD_FUZZ=ON -DDECAY_BUILD_WINDOW=OFF \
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
	run-clang-tidy-14 -quiet -p $(BENCH_DIR) '^$(CURDIR)/(calc|window|app|tests|bench)/'
	run-clang-tidy-14 -quiet -p $(FUZZ_DIR) '^$(CURDIR)/tests/fuzz/'

bench: deps-test
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR)
	$(BENCH_DIR)/bench/calc_bench
	$(BENCH_DIR)/bench/paste_bench
	bench/window_startup.sh $(BENCH_DIR)
	bench/wayland_first_frame.sh $(BENCH_DIR)

# Every one of the 2^32 singles formats to a text that reads back; minutes.
exhaustive: deps-test
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR) --target all_singles
	$(BENCH_DIR)/tests/all_singles

# The README's picture of the window, taken on a private X server.
screenshot: build
	scripts/screenshot.sh $(BUILD_DIR)/app/decay-calc

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR) $(FUZZ_DIR)
