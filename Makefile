# Two commands set up a fresh Debian 12 machine: `make run` and `make test`.
# Each installs the Debian packages it needs where they are missing.

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
# Warnings are errors in CI.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -G Ninja -DDECAY_WERROR=$(WERROR)

.PHONY: all deps-run deps-test build run test test-asan bench exhaustive screenshot clean

all: build

deps-run:
	scripts/install-deps.sh run

deps-test:
	scripts/install-deps.sh test

build: deps-run
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/app/decay-calc

# The whole suite on the normal build, then the unit and window tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps-test
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $$(nproc)
	$(MAKE) test-asan

test-asan: deps-test
	cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DBUILD_TESTING=ON -DDECAY_SANITIZE=ON \
	  -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_DIR)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $$(nproc) -LE end-to-end

bench: deps-test
	cmake -S . -B $(BENCH_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DDECAY_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR)
	$(BENCH_DIR)/bench/calc_bench

# Every one of the 2^32 singles formats to a text that reads back; minutes.
exhaustive: deps-test
	cmake -S . -B $(BENCH_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
	cmake --build $(BENCH_DIR) --target all_singles
	$(BENCH_DIR)/tests/all_singles

# The README's picture of the window, taken on a private X server.
screenshot: build
	scripts/screenshot.sh $(BUILD_DIR)/app/decay-calc

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR)
