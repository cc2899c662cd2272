# The two commands a newcomer types: `make demo` and `make test`.
BUILD_PACKAGES := build-essential cmake pkg-config googletest libgtest-dev libsdl1.2-dev libsdl-ttf2.0-dev \
	libsdl-image1.2-dev libsdl-gfx1.2-dev fonts-dejavu-core
TEST_PACKAGES := $(BUILD_PACKAGES) psmisc util-linux strace valgrind time xvfb fusefat dosfstools
JOBS ?= $(shell nproc)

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

test: test-deps build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-short

demo: build
	@console/demo

# `make card DESTDIR=DIR`: the tree a user copies onto the card, DIR/vaxil.gpe with
# DIR/vaxilschemes beside it. The program is built with the host compiler (a tree for
# the desktop preview), or with the console's toolchain when CONSOLE_TOOLCHAIN names
# its CMake toolchain file; the schemes tree comes from the host build either way.
CONSOLE_TOOLCHAIN ?=
CARD_BUILD := $(if $(CONSOLE_TOOLCHAIN),build-console,build)

.PHONY: card
card: deps
	@test -n "$(DESTDIR)" || { echo "Usage: make card DESTDIR=DIR [CONSOLE_TOOLCHAIN=FILE]" >&2; exit 2; }
	@test ! -e "$(DESTDIR)/vaxilschemes" || { echo "$(DESTDIR)/vaxilschemes exists already:" \
		"remove it first, or choose another DESTDIR" >&2; exit 1; }
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS) --target vaxil vaxilschemes
	$(if $(CONSOLE_TOOLCHAIN),@cmake -S . -B build-console -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE="$(abspath $(CONSOLE_TOOLCHAIN))" >/dev/null)
	$(if $(CONSOLE_TOOLCHAIN),@cmake --build build-console -j $(JOBS) --target vaxil)
	@mkdir -p "$(DESTDIR)"
	@program=$(CARD_BUILD)/vaxil; [ -f $$program.gpe ] && program=$$program.gpe; \
		cp $$program "$(DESTDIR)/vaxil.gpe"
	@cp -R build/vaxilschemes "$(DESTDIR)/vaxilschemes"
	@echo "Card tree ready: copy $(DESTDIR)/vaxil.gpe and $(DESTDIR)/vaxilschemes to the card."

# `make fuzz`: every fuzz target for ten million executions (the state file's for a
# time bound), with the counts printed; `make fuzz-short`, part of `make test`: seconds each.
FUZZ_PACKAGES := $(TEST_PACKAGES) clang-14 libclang-rt-14-dev

.PHONY: fuzz fuzz-short fuzz-build
fuzz-build:
	@tools/ensure-packages $(FUZZ_PACKAGES)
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
