# Two commands: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install what is missing from Debian's packages first (as root, or through sudo): `make run` only
# what building and running the program needs, `make test` the test tools besides.
# `make test` also runs the unit tests built with address and undefined-behaviour sanitizers and
# fuzzes each reader of outside bytes for a short time; `make unit` runs the unit tests alone,
# `make fuzz` fuzzes longer, `make soak` runs the long-use model test for many more steps,
# `make bench` prints the benchmark table and `make package` builds the Debian package.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# What building and running the program needs.
RUN_PACKAGES := cmake ninja-build g++ pkg-config ccache qt6-base-dev libgl-dev libjpeg62-turbo-dev \
                fonts-dejavu-core qt6-wayland
# What the tests, the benchmarks, the fuzz targets and the package need besides.
TEST_PACKAGES := libgtest-dev libbenchmark-dev \
                 xvfb xauth xdotool openbox x11-utils libxdamage-dev imagemagick dbus dbus-x11 at-spi2-core \
                 python3 python3-pyatspi gir1.2-atspi-2.0 poppler-utils \
                 clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file man-db \
                 orca speech-dispatcher libglib2.0-bin dconf-service dconf-gsettings-backend \
                 shared-mime-info lintian \
                 weston
PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES)

# The sanitizer build of the unit tests, and the clang build of the fuzz targets.
SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
# Seconds each fuzz target runs: FUZZ_SECONDS under `make fuzz`, FUZZ_TEST_SECONDS under `make test`.
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 15
# Each reader's fuzz target starts from the real files it reads, and from every input that once failed.
FUZZ_READERS := FormParser RtfReader JpegDecoder BoardDeclaration IniFile BoardSettings
FUZZ_SEEDS_FormParser := resources/MainForm.dfm
FUZZ_SEEDS_RtfReader := tests/fuzz/seeds/RtfReader/*.rtf
FUZZ_SEEDS_JpegDecoder := resources/board.jpg
FUZZ_SEEDS_BoardDeclaration := resources/Board.rules
FUZZ_SEEDS_IniFile := tests/fuzz/seeds/BoardSettings/*
FUZZ_SEEDS_BoardSettings := tests/fuzz/seeds/BoardSettings/*
# Steps of the long-use model test under `make soak`, and the seed its first run starts from.
SOAK_STEPS ?= 200000
SOAK_RUNS ?= 20
SOAK_SEED ?= $(shell date +%s)
# Every leak a sanitizer run may ignore is named and justified in this file.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: run test unit package deps run-deps configure run-configure build program bench
.PHONY: sanitize-test fuzz fuzz-build fuzz-test fuzz-run soak

# Installs the packages of $(1) that are missing.
define install_missing
missing=""; \
	for package in $(filter-out %-,$(1)); do \
	  dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -eq 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi
endef

run-deps:
	@$(call install_missing,$(RUN_PACKAGES))

deps:
	@$(call install_missing,$(PACKAGES))

# `make run` and `make test` share BUILD_DIR. `make run` configures a new folder without the tests,
# and uses a configured one as it is; `make test` turns the tests on in a folder made without them.
run-configure: run-deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] && grep -q '^BUILD_TESTING:BOOL=ON$$' $(BUILD_DIR)/CMakeCache.txt \
	  || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=ON

build: configure
	cmake --build $(BUILD_DIR)

# The program and what it loads while it runs (the print module).
program: run-configure
	cmake --build $(BUILD_DIR) --target Settings

run: program
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no graphical display is available (DISPLAY is not set)."; \
	  echo "Run it from a desktop session, or start one first, e.g.: Xvfb :1 & DISPLAY=:1 make run"; \
	  exit 1; \
	fi
	$(BUILD_DIR)/Settings

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure
	$(MAKE) --no-print-directory sanitize-test
	$(MAKE) --no-print-directory fuzz-test

# The unit tests alone: headless, on Qt's offscreen platform, several at once.
UNIT_JOBS ?= $(shell nproc)
unit: build
	cd $(BUILD_DIR) && ctest --output-on-failure -L unit -j$(UNIT_JOBS)

# The unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer; the end-to-end runs on a real
# X server and the install check stay with the normal build (the X keyboard library trips the sanitizer).
sanitize-test: deps
	@[ -f $(SANITIZE_DIR)/build.ninja ] || cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSETTINGS_SANITIZE=ON
	cmake --build $(SANITIZE_DIR)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -E '^(e2e.*|install)$$'

fuzz-build: deps
	@[ -f $(FUZZ_DIR)/build.ninja ] || cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DSETTINGS_FUZZ=ON
	cmake --build $(FUZZ_DIR) --target $(addsuffix _fuzz,$(FUZZ_READERS))

fuzz: fuzz-build
	@$(MAKE) --no-print-directory fuzz-run SECONDS=$(FUZZ_SECONDS)

fuzz-test: fuzz-build
	@$(MAKE) --no-print-directory fuzz-run SECONDS=$(FUZZ_TEST_SECONDS)

# What a target finds is kept in the build folder: new inputs in corpus/, failing ones in crashes/.
define fuzz_reader
echo "Fuzzing $(1) for $(SECONDS) s"; \
mkdir -p $(FUZZ_DIR)/corpus/$(1) $(FUZZ_DIR)/seeds/$(1) $(FUZZ_DIR)/crashes; \
cp $(FUZZ_SEEDS_$(1)) $(wildcard tests/fuzz/regressions/$(1)/*) $(FUZZ_DIR)/seeds/$(1)/; \
$(SANITIZER_ENV) $(FUZZ_DIR)/tests/fuzz/$(1)_fuzz -max_total_time=$(SECONDS) -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=$(FUZZ_DIR)/crashes/$(1)- -print_final_stats=1 $(FUZZ_DIR)/corpus/$(1) $(FUZZ_DIR)/seeds/$(1) \
  >$(FUZZ_DIR)/$(1).log 2>&1 \
  || { tail -n 60 $(FUZZ_DIR)/$(1).log; echo "Fuzzing $(1) failed: the input is in $(FUZZ_DIR)/crashes"; exit 1; }; \
grep -E '^stat::number_of_executed_units' $(FUZZ_DIR)/$(1).log || true;
endef

fuzz-run:
	@set -e; $(foreach reader,$(FUZZ_READERS),$(call fuzz_reader,$(reader)))

# The long-use model test for many steps from a new seed each time (SOAK_SEED=n repeats a run).
soak: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen MODEL_STEPS=$(SOAK_STEPS) MODEL_RUNS=$(SOAK_RUNS) \
	  MODEL_SEED=$(SOAK_SEED) tests/LongUse_test

# Benchmarks in release mode, in their own build folder; prints one table of figures and goals.
# BENCH_ARGS picks parts, e.g. BENCH_ARGS="--parts startup,summary --runs 3" (see bench/report.py).
BENCH_DIR ?= build-bench
bench: deps
	@[ -f $(BENCH_DIR)/build.ninja ] || cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) --target Settings BareWindow StartWatch Figures_bench
	python3 bench/report.py $(BENCH_DIR) $(BENCH_ARGS)

package: build
	cd $(BUILD_DIR) && cpack
