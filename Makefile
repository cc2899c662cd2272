# The two commands a newcomer types: `make demo` and `make test`.
BUILD_PACKAGES := build-essential cmake pkg-config googletest libgtest-dev libsdl1.2-dev libsdl-ttf2.0-dev \
	libsdl-image1.2-dev libsdl-gfx1.2-dev libpng-dev fonts-dejavu-core
TEST_PACKAGES := $(BUILD_PACKAGES) psmisc util-linux strace valgrind time xvfb xdotool fusefat dosfstools \
	busybox-static user-mode-linux
JOBS ?= $(shell nproc)
# The host build that demo, card and preview use.
BUILD_DIR ?= build

.PHONY: all deps test-deps build build-asan test demo clean

all: build

deps:
	@tools/ensure-packages $(BUILD_PACKAGES)

test-deps:
	@tools/ensure-packages $(TEST_PACKAGES)

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: test-deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVAXIL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

# Quiet: one line per failing or skipped test, then "N passed, N failed" (tests/run-suite).
test: test-deps fuzz-deps
	@JOBS=$(JOBS) tests/run-suite

# Only what the demo runs: the shell, the two stand-in libraries, the PNG converter and the schemes.
demo: deps
	$(call host_build,vaxil console_input desktop_keys bmp2png vaxilschemes)
	@console/demo $(BUILD_DIR)

# `make card DESTDIR=DIR`: the tree a user copies onto the card, DIR/vaxil.gpe with
# DIR/vaxilschemes beside it (made, or updated keeping the owner's changes: tools/card-tree).
# The program is built with the host compiler (a PC build for the desktop preview), or with
# the console's toolchain when CONSOLE_TOOLCHAIN names its CMake toolchain file (checked first
# by the script beside it, FILE without .cmake and with -check, when there is one) and then
# stripped; the schemes tree comes from the host build either way. BUILD_DIR is that host build.
CONSOLE_TOOLCHAIN ?=
CONSOLE_BUILD := build-console
TOOLCHAIN_CHECK := $(patsubst %.cmake,%-check,$(CONSOLE_TOOLCHAIN))

# Builds the targets named in BUILD_DIR, quietly; the build type is set only when BUILD_DIR
# has never been configured, so a test's own build (build-asan) keeps its type.
define host_build
	@JOBS=$(JOBS) tools/quiet-build $(BUILD_DIR) \
		$(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DCMAKE_BUILD_TYPE=RelWithDebInfo) $(1)
endef

.PHONY: card
card: deps
	@test -n "$(DESTDIR)" || { echo "Usage: make card DESTDIR=DIR [CONSOLE_TOOLCHAIN=cmake/open2x.cmake OPEN2X=DIR]" >&2; exit 2; }
	$(if $(CONSOLE_TOOLCHAIN),@test ! -x "$(TOOLCHAIN_CHECK)" || "$(TOOLCHAIN_CHECK)")
	$(call host_build,vaxil vaxilschemes)
	$(if $(CONSOLE_TOOLCHAIN),$(call console_card),$(call pc_card))

define pc_card
	@tools/card-tree $(BUILD_DIR)/vaxil $(BUILD_DIR)/vaxilschemes "$(DESTDIR)"
	@echo "$(DESTDIR)/vaxil.gpe is a PC build for the desktop preview: it does not run on the console."
	@echo "To try this very tree in the preview: make preview SCHEMES=$(DESTDIR)/vaxilschemes"
	@echo "For the console: make card DESTDIR=$(DESTDIR) CONSOLE_TOOLCHAIN=cmake/open2x.cmake OPEN2X=DIR"
endef

define console_card
	@cmake -S . -B $(CONSOLE_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE="$(abspath $(CONSOLE_TOOLCHAIN))" >/dev/null
	@cmake --build $(CONSOLE_BUILD) -j $(JOBS) --target vaxil
	@program=$(CONSOLE_BUILD)/vaxil; [ -f $$program.gpe ] && program=$$program.gpe; \
		strip=$$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' $(CONSOLE_BUILD)/CMakeCache.txt); \
		tools/card-tree $${strip:+--strip "$$strip"} $$program $(BUILD_DIR)/vaxilschemes "$(DESTDIR)"
	@echo "Card tree ready: copy $(DESTDIR)/vaxil.gpe and $(DESTDIR)/vaxilschemes into one folder of the card."
endef

# `make preview SCHEMES=DIR [CARD=DIR]`: the shell with an author's schemes folder (given the
# shipped "_" folder when it has none) on that card (the demo card when none is given), after
# scheme-check's findings on them: a window when there is a display, else the headless tour.
.PHONY: preview
preview: deps
	@test -n "$(SCHEMES)" || { echo "Usage: make preview SCHEMES=DIR [CARD=DIR]" >&2; exit 2; }
	$(call host_build,vaxil vaxilschemes scheme-check bmp2png console_input desktop_keys)
	@console/demo --schemes "$(SCHEMES)" $(if $(CARD),--card "$(CARD)") --out $(BUILD_DIR)/preview $(BUILD_DIR)

# `make fuzz`: every fuzz target for ten million executions (the state file's for a
# time bound), with the counts printed; `make fuzz-short`, part of `make test`: seconds each.
FUZZ_PACKAGES := $(TEST_PACKAGES) clang-14 libclang-rt-14-dev

.PHONY: fuzz fuzz-short fuzz-build fuzz-deps
fuzz-deps:
	@tools/ensure-packages $(FUZZ_PACKAGES)

fuzz-build: fuzz-deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
		-DCMAKE_C_COMPILER=clang-14 -DVAXIL_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target vaxil_fuzz_targets

fuzz: fuzz-build
	@fuzz/run-fuzzers build-fuzz long

fuzz-short: fuzz-build
	@fuzz/run-fuzzers build-fuzz short

# `make bench`: system calls and instructions per file of the card walk and sort,
# over generated cards of 1,000, 20,000 and 100,000 files; the shell's start-up to its
# first frame on a 20,000-file card; the walk on FAT through fusefat (needs root and
# /dev/fuse). Not part of `make test`.
BENCH_PACKAGES := $(BUILD_PACKAGES) strace valgrind python3 fusefat dosfstools fuse

.PHONY: bench
bench:
	@tools/ensure-packages $(BENCH_PACKAGES)
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-bench -j $(JOBS) --target catalogue_bench vaxil vaxilschemes first_frame
	@bench/run-bench build-bench/bench/catalogue_bench
	@bench/run-startup build-bench
	@bench/run-fat build-bench/bench/catalogue_bench

# `make arm-test`: the unit and screen tests cross-built for Debian armel and run
# under qemu in a Debian armel tree cached in /var/cache (see arm/). Needs root.
ARM_PACKAGES := $(BUILD_PACKAGES) debootstrap qemu-user-static binfmt-support g++-arm-linux-gnueabi

.PHONY: arm-test
arm-test:
	@tools/ensure-packages $(ARM_PACKAGES)
	@JOBS=$(JOBS) arm/arm-test

clean:
	rm -rf build build-asan build-fuzz build-arm build-console
