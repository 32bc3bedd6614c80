# Two entry points do all the set-up on a fresh Debian 12 machine:
#   make run     installs what is missing, builds the player and both data folders, replays the
#                recorded game run (INPUT, default first-level.input) headless on the game's
#                folder on fresh preferences and prints how the run ended
#   make check   installs what is missing, builds the tests and runs the whole suite: every test
#                that can run under the address and undefined-behaviour sanitizers in a
#                sanitizer build, the few that cannot (label nosan) in the release build
# For playing and development:
#   make run-demo   the player headless on the engine's demo level (300 frames)
#   make play       the player in a window on the game's folder (keys and the mouse; see README)
#   make test       the whole suite in a plain debug build (build/debug)
#   make test-asan  the suite without the nosan tests in a sanitizer build (build/asan)
#   make test-tsan  the suite without the notsan tests under the thread sanitizer (build/tsan);
#                   not part of `make check` (see docs/testing.md)
#   make bench      builds and runs the benchmarks (build/bench)
#   make fuzzers    builds every fuzzer and its seed tool for long fuzzing runs (build/fuzz: the
#                   sanitizers and coverage of the check tree, optimised; see docs/testing.md)
#   make fuzz       builds them and runs each fuzzer for FUZZ_SECONDS (default 300) on its corpus,
#                   kept from run to run in build/fuzz/fuzz-corpus/<fuzzer>, printing its figures
#                   (inputs run and a second, coverage, corpus); FUZZ_ONLY="ImageFuzzer ..." runs
#                   only the fuzzers named
#   make data-manifest  rewrites Tools/DemoData/Tests/DataFolders.manifest (each file's path, size
#                   and SHA-256) from the release builder's demo and game folders, for a change
#                   meant to alter the written bytes (see docs/data.md)
#   make goldens    rewrites the player tests' golden screenshots (Classes/Tests/Golden) from the
#                   release player's fifth frame of the demo level on ES 2.0 and ES 3.0, on the
#                   forward and on the light pre-pass path, the permission dialog's window (frame
#                   10 of a run whose script asks for a permission), the game menu's frames before
#                   each tap of menu-to-level.input, Level02's level detail (level-detail.input),
#                   the main menu's settings and credits pages (menu-pages.input),
#                   Level01's mid-ride frame (frame 500 of first-level.input, the README's picture),
#                   Level01's crash, crash end panel, pause and finish (GAME_LEVEL_SCREENS),
#                   Level02 after "Next" behind its level menu and at its finish (GAME_NEXT_SCREENS),
#                   and frame 60 of the game's main menu, world select, each world's first level
#                   and Level02; `make goldens ONLY="GameMenu GameScene"` writes only the groups named
#                   (GOLDEN_NAMES lists them)
# `make check` and `make run` compile batched translation units (BATCH=ON), which makes a full
# build much faster and an edit's rebuild slower, every target against precompiled standard and
# core engine headers (PCH=ON; the test programs' with the test framework's too) and register
# each test program as one test (see docs/testing.md); the developer builds compile file by file
# and list every test case.
# Each step of `make check` and `make run` prints its wall and CPU time ("ci: ..." lines).
JOBS       ?= $(shell nproc)
BUILD_DIR  ?= build/debug
ASAN_DIR   ?= build/asan
TSAN_DIR   ?= build/tsan
CHECK_DIR  ?= build/check
FUZZ_DIR   ?= build/fuzz
REL_DIR    ?= build/release
BENCH_DIR  ?= build/bench
BATCH      ?= ON
PCH        ?= ON
PLAYER_ARGS ?=
# The game run `make run` replays, and the home folder of its own it replays in (fresh each run:
# preferences, Game Center file and log start empty).
INPUT      ?= Tools/DemoData/Input/Game/first-level.input
GAME_DIR   := $(REL_DIR)/Game
GAME_HOME  := $(GAME_DIR)/home

PHASE      := Tools/timed
# The sanitizer does not follow the dynamic thread-local blocks of the driver's libraries: it can
# record a block with a bogus address, and the leak check then crashes reading it at exit, so it
# leaves those blocks to the libraries that own them. Mesa's shader cache lives in a folder of the
# tested tree's own (the tree's folder is the shell's at expansion: `cd TREE && env $(SAN_ENV) ...`),
# empty in a fresh tree: the test programs of a run share the software rasteriser's compiled shader
# code instead of each compiling it again (the same code: the cache is keyed by the shader and its
# state), which was over a quarter of the sanitizer tests' CPU time.
SAN_ENV    := ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
              LSAN_OPTIONS=suppressions=$(CURDIR)/Tools/lsan.supp MESA_SHADER_CACHE_DIR=$$PWD/driver-shader-cache
# A test without a time limit of its own gets 15 minutes (the slowest take about one), so a hung
# test fails the run instead of holding it. A test runs once: none is run again after a timeout.
CTEST      := ctest -j $(JOBS) --output-on-failure --no-tests=error --timeout 900
# A fresh tree starts its longest tests first (CTest orders waiting tests by the run times it
# keeps in Testing/Temporary/CTestCostData.txt; Tools/test-costs.txt seeds them with every test's
# time in a run of `make check`: a test without a time would start after all those with one), so a
# short run of the suite does not end with one core waiting on one long test.
SEED_COSTS  = test -f $(1)/Testing/Temporary/CTestCostData.txt || \
              { mkdir -p $(1)/Testing/Temporary && cp Tools/test-costs.txt $(1)/Testing/Temporary/CTestCostData.txt; }
CONFIGURE   = cmake -S . -B $(@D) -G Ninja >/dev/null
# The sanitizer trees are clang builds: they build the fuzzers too, from the same libraries.
SAN_CC     := -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
# A race or a lock-order inversion fails the test that shows it (exit 66), with both threads'
# stacks; the suppressions name only third-party libraries (Tools/tsan.supp says why for each).
TSAN_ENV   := TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 exitcode=66 suppressions=$(CURDIR)/Tools/tsan.supp" \
              MESA_SHADER_CACHE_DISABLE=true
# The sanitizer tree of `make check` carries line tables only, not full debug information: the
# sanitizers' reports still name each function, file and line, the code is the same, and its
# objects compile in about a tenth less time and link smaller (building is CI's largest cost).
CHECK_G    := -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only
# The release tree (the player, the nosan tests) is optimised at gcc's -O1 with its least debug
# information (-g1: functions and line tables, enough for a backtrace): its objects compile in
# about two thirds of -O2's time, and the player and the tests it drives behave the same (IEEE
# arithmetic, no contraction).
REL_G      := -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"

.PHONY: deps programs run run-demo play test test-asan test-tsan check check-sanitized check-nosan bench fuzzers fuzz goldens data-manifest clean

deps:
	@Tools/install-deps

# Names any program the tests run that is not installed, before anything is built.
programs: deps
	@Tools/check-programs

$(BUILD_DIR)/build.ninja: | deps
	@$(CONFIGURE) -DCMAKE_BUILD_TYPE=Debug -DORBEL_BUILD_BENCHMARKS=OFF

$(ASAN_DIR)/build.ninja: | deps
	@$(CONFIGURE) $(SAN_CC) -DCMAKE_BUILD_TYPE=Debug -DORBEL_SANITIZE=ON -DORBEL_BUILD_BENCHMARKS=OFF

# The check tree's settings, once for the address sanitizers and once for the thread sanitizer.
WHOLE_SAN  = $(SAN_CC) $(CHECK_G) -DCMAKE_BUILD_TYPE=Debug -DORBEL_BUILD_BENCHMARKS=OFF \
	  -DORBEL_BATCH=$(BATCH) -DORBEL_PCH=$(PCH) -DORBEL_WHOLE_TEST_PROGRAMS=ON

$(CHECK_DIR)/build.ninja: | deps
	@$(CONFIGURE) $(WHOLE_SAN) -DORBEL_SANITIZE=ON

$(TSAN_DIR)/build.ninja: | deps
	@$(CONFIGURE) $(WHOLE_SAN) -DORBEL_THREAD_SANITIZE=ON

# The tree of long fuzzing runs: the check tree's sanitizers and coverage (and its assertions, a
# debug build), optimised at -O1. At -O0 every small accessor is a call with its own comparison
# callbacks, which took about 40 % of a data-folder input's time; at -O1 an input runs in less
# than half the time, and the source it reaches is the same (only what is inlined is no longer
# counted on its own). The check tree's fuzz tests stay at -O0, beside the tests they share it with.
FUZZ_G     := -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only"
$(FUZZ_DIR)/build.ninja: | deps
	@$(CONFIGURE) $(SAN_CC) $(FUZZ_G) -DCMAKE_BUILD_TYPE=Debug -DORBEL_BUILD_BENCHMARKS=OFF \
	  -DORBEL_BATCH=$(BATCH) -DORBEL_PCH=$(PCH) -DORBEL_WHOLE_TEST_PROGRAMS=ON -DORBEL_SANITIZE=ON

fuzzers: deps $(FUZZ_DIR)/build.ninja
	@$(PHASE) "fuzzer build" cmake --build $(FUZZ_DIR) -j $(JOBS) --target OrbelFuzzers

# The long runs beside the suite's fixed-count fuzz tests: each fuzzer for a time, in the fuzzing
# tree, under the sanitizer settings of the check tree's tests (the data-folder fuzzer's own
# environment over them). A fault found fails the run once every fuzzer has had its time.
FUZZ_SECONDS ?= 300
FUZZ_ONLY  ?=
fuzz: fuzzers
	@cd $(FUZZ_DIR) && $(CURDIR)/$(PHASE) "fuzzing" env $(SAN_ENV) cmake -DRUNS_DIR=$$PWD/fuzz-runs -DSECONDS=$(FUZZ_SECONDS) \
	  -DONLY="$(FUZZ_ONLY)" -P $(CURDIR)/Tools/Fuzz/LongFuzz.cmake

# The player's tree also holds the nosan tests, so `make check` and `make run` share its build. It
# builds what they run and no more: not the benchmarks, which nothing in it runs (compiling their
# hundred-odd programs was about a third of this tree's build, and at -O0 hardly less, their
# headers being most of it); `make bench` builds and measures them in their own -O2 tree.
$(REL_DIR)/build.ninja: | deps
	@$(CONFIGURE) $(REL_G) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEL_NOSAN_TESTS_ONLY=ON \
	  -DORBEL_BUILD_BENCHMARKS=OFF -DORBEL_BATCH=$(BATCH) -DORBEL_PCH=$(PCH) -DORBEL_WHOLE_TEST_PROGRAMS=ON

$(BENCH_DIR)/build.ninja: | deps
	@$(CONFIGURE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEL_BUILD_TESTS=OFF

run: deps $(REL_DIR)/build.ninja
	@$(PHASE) "player build" cmake --build $(REL_DIR) -j $(JOBS) --target OrbelPlayer OrbelGameData
	@rm -rf $(GAME_HOME) && mkdir -p $(GAME_HOME)
	@$(PHASE) "player run" env -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR HOME=$(CURDIR)/$(GAME_HOME) \
	  $(REL_DIR)/Classes/OrbelPlayer $(GAME_DIR)/Data --input $(INPUT) $(PLAYER_ARGS)

run-demo: deps $(REL_DIR)/build.ninja
	@$(PHASE) "player build" cmake --build $(REL_DIR) -j $(JOBS) --target OrbelPlayer
	@$(PHASE) "player run" $(REL_DIR)/Classes/OrbelPlayer $(PLAYER_ARGS)

play: deps $(REL_DIR)/build.ninja
	@cmake --build $(REL_DIR) -j $(JOBS) --target OrbelPlayer OrbelGameData
	@$(REL_DIR)/Classes/OrbelPlayer $(GAME_DIR)/Data --window $(PLAYER_ARGS)

test: programs $(BUILD_DIR)/build.ninja
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cd $(BUILD_DIR) && $(CTEST)

test-asan: programs $(ASAN_DIR)/build.ninja
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && $(SAN_ENV) $(CTEST) -LE nosan

test-tsan: programs $(TSAN_DIR)/build.ninja
	@cmake --build $(TSAN_DIR) -j $(JOBS)
	@cd $(TSAN_DIR) && $(TSAN_ENV) $(CTEST) -LE notsan

SAN_BUILD   = $(PHASE) "sanitizer build" cmake --build $(CHECK_DIR) -j $(JOBS)
REL_BUILD   = $(PHASE) "release build" cmake --build $(REL_DIR) -j $(JOBS)
SAN_TESTS   = $(call SEED_COSTS,$(CHECK_DIR)) && cd $(CHECK_DIR) && $(CURDIR)/$(PHASE) "sanitizer tests" env $(SAN_ENV) $(CTEST) -LE nosan
REL_TESTS   = $(call SEED_COSTS,$(REL_DIR)) && cd $(REL_DIR) && $(CURDIR)/$(PHASE) "nosan tests" $(CTEST) -L nosan

# The two trees are configured and built side by side; the sanitizer tree's tests start as soon
# as its build is done, while the release tree may still be building; the release tree's tests
# run last. Each build on its own leaves cores idle where it waits on one step (its configuration,
# its precompiled headers, its last links, the data folders its builder writes, single-threaded),
# and so does a test run near its end; the release tree's build, at the lowest priority, fills
# those waits of the sanitizer tree's build and tests, which keep the cores first. Its output is
# kept in its tree's build.log and shown once the sanitizer tests are done, so that their report
# reads on its own. The tests stay one tree at a time: their programs are not written to share
# ports or files with another tree's run at once.
check: programs
	@$(MAKE) --no-print-directory -j2 $(CHECK_DIR)/build.ninja $(REL_DIR)/build.ninja
	@$(PHASE) "builds and sanitizer tests" sh -c '($(SAN_BUILD) && $(SAN_TESTS)) & san=$$!; \
	  nice -n 19 $(REL_BUILD) > $(REL_DIR)/build.log 2>&1; rel=$$?; wait $$san; san=$$?; \
	  cat $(REL_DIR)/build.log; [ $$san -eq 0 ] && [ $$rel -eq 0 ]'
	@$(REL_TESTS)

check-sanitized: programs $(CHECK_DIR)/build.ninja
	@$(SAN_BUILD)
	@$(SAN_TESTS)

check-nosan: programs $(REL_DIR)/build.ninja
	@$(REL_BUILD)
	@$(REL_TESTS)

bench: deps $(BENCH_DIR)/build.ninja
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/Benchmarks/*Benchmark; do echo "== $$b"; $$b; done

# The manifest the test DemoData.FoldersMatchTheManifest compares fresh builds of both folders with.
DATA_MANIFEST := Tools/DemoData/Tests/DataFolders.manifest
data-manifest: deps $(REL_DIR)/build.ninja
	@cmake --build $(REL_DIR) -j $(JOBS) --target OrbelDataBuilder OrbelDemoData
	@cmake -DBUILDER=$(REL_DIR)/Tools/DemoData/OrbelDataBuilder -DOUT=$(REL_DIR)/Tools/DemoData \
	  -DMANIFEST=$(DATA_MANIFEST) -DWRITE=ON -P Tools/DemoData/Tests/DataFoldersManifest.cmake

# The same arguments as the player tests that compare with them; a home of its own keeps the
# user's preferences and log out of it.
GOLDEN_DIR := Classes/Tests/Golden
# The game's scenes whose frame 60 has a golden of its own (the main menu as the game starts, the
# others opened at once); Classes/CMakeLists.txt's player test lists the same scenes.
GAME_GOLDEN_SCENES := MainMenu WorldSelect Level01 Level02 Level11 Level21 Level31 Level41
# Level01's screens past its start (name, recording, frame); Classes/Tests/GameLevelScreensGoldenTest.cmake
# lists the same.
GAME_LEVEL_SCREENS := Tumble:crash.input:140 Crash:crash.input:150 CrashPanel:crash.input:200 Paused:pause.input:110 Finish:finish.input:420 Modes:modes.input:40
# Level02 after Level01's "Next" as next-ride.input reaches it from the main menu (name, frame);
# Classes/Tests/GameNextLevelTest.cmake lists the same.
GAME_NEXT_SCREENS := Level02:680 Finish:995
# The light pre-pass goldens come from a copy of the data folder the data builder rewrote with
# the demo's cameras on that path.
# Each device level's run has a home of its own: what a run stores (the rider's best distance,
# shown on the demo's title) must not reach the next one.
# ONLY names the golden groups to write (each group is a file name before its -ES2/-ES3 and
# frame, space or comma separated); empty writes them all. A name that is no group stops the run
# before anything is built, listing the groups.
GOLDEN_NAMES := DemoLevel DemoHudPress DemoLevel-PrePass Effects-Base Effects-Colour AuthorizationDialog \
                Effects-Glow Effects-Depth GameMenu GameMenu-Detail GameMenu-Pages GameRide GameLevel01 GameNext GameScene GameTutorial1
ONLY       ?=
comma      := ,
GOLDEN_ONLY := $(subst $(comma), ,$(ONLY))
ifneq ($(filter goldens,$(MAKECMDGOALS)),)
ifneq ($(filter-out $(GOLDEN_NAMES),$(GOLDEN_ONLY)),)
$(error ONLY names no golden group: $(filter-out $(GOLDEN_NAMES),$(GOLDEN_ONLY)); the groups are $(GOLDEN_NAMES))
endif
endif
# Expands to a shell exit before a group's block that ONLY leaves out, to nothing otherwise.
golden_skip = $(if $(filter $(1),$(or $(GOLDEN_ONLY),$(GOLDEN_NAMES))),,exit 0;)
goldens: deps $(REL_DIR)/build.ninja
	@cmake --build $(REL_DIR) -j $(JOBS) --target OrbelPlayer OrbelDataBuilder OrbelGameData
	@$(call golden_skip,DemoLevel)home=$$(mktemp -d) && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer --frames 5 --api $$api --screenshot $(GOLDEN_DIR)/DemoLevel-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; done; rm -rf $$home
	@$(call golden_skip,DemoHudPress)home=$$(mktemp -d) && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer --frames 24 --api $$api --input Tools/DemoData/Input/tap-hud.input \
	    --screenshot $(GOLDEN_DIR)/DemoHudPress-ES$$api.png | grep -a "^Screenshot written" || exit 1; done; rm -rf $$home
	@$(call golden_skip,DemoLevel-PrePass)home=$$(mktemp -d) && cp -r $(REL_DIR)/Data $$home/Data && \
	  $(REL_DIR)/Tools/DemoData/OrbelDataBuilder $$home/Data --rendering-path 2 && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $$home/Data --frames 5 --api $$api \
	    --screenshot $(CURDIR)/$(GOLDEN_DIR)/DemoLevel-PrePass-ES$$api.png | grep -a "^Screenshot written" || exit 1; done; rm -rf $$home
	@$(call golden_skip,Effects-Base)home=$$(mktemp -d) && cp -r $(REL_DIR)/Data $$home/Data && \
	  $(REL_DIR)/Tools/DemoData/OrbelDataBuilder $$home/Data --effects BlurOverlayEffect && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $$home/Data --frames 5 --api $$api \
	    --screenshot $(CURDIR)/$(GOLDEN_DIR)/Effects-Base-ES$$api.png | grep -a "^Screenshot written" || exit 1; done; rm -rf $$home
	@$(call golden_skip,Effects-Colour)home=$$(mktemp -d) && cp -r $(REL_DIR)/Data $$home/Data && \
	  $(REL_DIR)/Tools/DemoData/OrbelDataBuilder $$home/Data --effects ColorCurvesEffect && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $$home/Data --frames 5 --api $$api \
	    --screenshot $(CURDIR)/$(GOLDEN_DIR)/Effects-Colour-ES$$api.png | grep -a "^Screenshot written" || exit 1; done; rm -rf $$home
	@$(call golden_skip,AuthorizationDialog)home=$$(mktemp -d) && cp -r $(REL_DIR)/Data $$home/Data && \
	  $(REL_DIR)/Tools/DemoData/OrbelDataBuilder $$home/Data --authorization-request 4 && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $$home/Data --frames 10 --api $$api \
	    --screenshot $$home/dialog-es$$api.png | grep -a "^Screenshot written" || exit 1; \
	  python3 Classes/Tests/check_png.py --crop $$home/dialog-es$$api.png 288 243 385 155 \
	    $(GOLDEN_DIR)/AuthorizationDialog-ES$$api.png || exit 1; done; rm -rf $$home
	@$(call golden_skip,Effects-Glow)home=$$(mktemp -d) && cp -r $(REL_DIR)/Data $$home/Data && \
	  $(REL_DIR)/Tools/DemoData/OrbelDataBuilder $$home/Data --effects BloomFlareEffect,VignetteAberrationEffect && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $$home/Data --frames 5 --api $$api \
	    --screenshot $(CURDIR)/$(GOLDEN_DIR)/Effects-Glow-ES$$api.png | grep -a "^Screenshot written" || exit 1; done; rm -rf $$home
	@$(call golden_skip,Effects-Depth)home=$$(mktemp -d) && cp -r $(REL_DIR)/Data $$home/Data && \
	  $(REL_DIR)/Tools/DemoData/OrbelDataBuilder $$home/Data --effects DepthOfFieldEffect && for api in 2 3; do \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $$home/Data --frames 5 --api $$api \
	    --screenshot $(CURDIR)/$(GOLDEN_DIR)/Effects-Depth-ES$$api.png | grep -a "^Screenshot written" || exit 1; done; rm -rf $$home
	@$(call golden_skip,GameMenu)for api in 2 3; do for frame in 9 39 79 110; do home=$$(mktemp -d) && \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames $$frame --api $$api \
	    --input Tools/DemoData/Input/Game/menu-to-level.input --screenshot $(GOLDEN_DIR)/GameMenu-$$frame-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; rm -rf $$home; done; done
	@$(call golden_skip,GameMenu-Detail)for api in 2 3; do home=$$(mktemp -d) && \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames 120 --api $$api \
	    --input Tools/DemoData/Input/Game/level-detail.input --screenshot $(GOLDEN_DIR)/GameMenu-Detail-120-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; rm -rf $$home; done
	@$(call golden_skip,GameMenu-Pages)for api in 2 3; do for page in Settings-60 Credits-150; do home=$$(mktemp -d) && \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames $${page#*-} --api $$api \
	    --input Tools/DemoData/Input/Game/menu-pages.input --screenshot $(GOLDEN_DIR)/GameMenu-$$page-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; rm -rf $$home; done; done
	@$(call golden_skip,GameRide)for api in 2 3; do home=$$(mktemp -d) && \
	  mkdir -p $$home/es$$api && HOME=$$home/es$$api $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames 500 --api $$api \
	    --input Tools/DemoData/Input/Game/first-level.input --screenshot $(GOLDEN_DIR)/GameRide-500-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; rm -rf $$home; done
	@$(call golden_skip,GameLevel01)for api in 2 3; do for screen in $(GAME_LEVEL_SCREENS); do home=$$(mktemp -d) && \
	  name=$${screen%%:*} && rest=$${screen#*:} && input=$${rest%%:*} && frame=$${rest#*:} && \
	  HOME=$$home ORBEL_TEST_START_SCENE=Level01 $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames $$frame --api $$api \
	    --input Tools/DemoData/Input/Game/$$input --screenshot $(GOLDEN_DIR)/GameLevel01-$$name-$$frame-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; rm -rf $$home; done; done
	@$(call golden_skip,GameNext)for api in 2 3; do for screen in $(GAME_NEXT_SCREENS); do home=$$(mktemp -d) && \
	  name=$${screen%%:*} && frame=$${screen#*:} && \
	  HOME=$$home $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames $$frame --api $$api \
	    --input Tools/DemoData/Input/Game/next-ride.input --screenshot $(GOLDEN_DIR)/GameNext-$$name-$$frame-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; rm -rf $$home; done; done
	@$(call golden_skip,GameTutorial1)for api in 2 3; do home=$$(mktemp -d) && \
	  HOME=$$home ORBEL_TEST_START_SCENE=Tutorial1 $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames 58 --api $$api \
	    --input Tools/DemoData/Input/Game/tutorial1.input --screenshot $(GOLDEN_DIR)/GameTutorial1-Hint-58-ES$$api.png \
	    | grep -a "^Screenshot written" || exit 1; rm -rf $$home; done
	@$(call golden_skip,GameScene)for api in 2 3; do for scene in $(GAME_GOLDEN_SCENES); do home=$$(mktemp -d) && \
	  start=$$scene && if [ $$scene = MainMenu ]; then start=; fi && \
	  HOME=$$home ORBEL_TEST_START_SCENE=$$start $(REL_DIR)/Classes/OrbelPlayer $(REL_DIR)/Game/Data --frames 60 --api $$api \
	    --screenshot $(GOLDEN_DIR)/GameScene-$$scene-60-ES$$api.png | grep -a "^Screenshot written" || exit 1; \
	  rm -rf $$home; done; done

clean:
	rm -rf build
