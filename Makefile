# Two entry points do all the set-up on a fresh Debian 12 machine:
#   make run    installs what is missing, builds the player and its data, runs it headless
#   make test   installs what is missing, builds the tests and runs the whole suite
JOBS       ?= $(shell nproc)
BUILD_DIR  ?= build/debug
REL_DIR    ?= build/release
ASAN_DIR   ?= build/asan
PLAYER_ARGS ?=

.PHONY: deps run test test-asan bench clean

deps:
	@Tools/install-deps

$(REL_DIR)/build.ninja: | deps
	@cmake -S . -B $(REL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEL_BUILD_TESTS=OFF >/dev/null

$(BUILD_DIR)/build.ninja: | deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBEL_BUILD_BENCHMARKS=OFF >/dev/null

$(ASAN_DIR)/build.ninja: | deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBEL_SANITIZE=ON -DORBEL_BUILD_BENCHMARKS=OFF >/dev/null

run: deps $(REL_DIR)/build.ninja
	@cmake --build $(REL_DIR) -j $(JOBS) --target OrbelPlayer
	@$(REL_DIR)/Classes/OrbelPlayer $(PLAYER_ARGS)

test: deps $(BUILD_DIR)/build.ninja
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cd $(BUILD_DIR) && ctest -j $(JOBS) --output-on-failure --no-tests=error

test-asan: deps $(ASAN_DIR)/build.ninja
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/Tools/lsan.supp \
	  ctest -j $(JOBS) --output-on-failure --no-tests=error -LE nosan

bench: deps $(REL_DIR)/build.ninja
	@cmake --build $(REL_DIR) -j $(JOBS)
	@for b in $(REL_DIR)/Benchmarks/*Benchmark; do echo "== $$b"; $$b; done

clean:
	rm -rf build
