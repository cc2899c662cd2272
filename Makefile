# The two commands a newcomer types: `make demo` and `make test`.
BUILD_PACKAGES := build-essential cmake pkg-config googletest libgtest-dev libsdl1.2-dev libsdl-ttf2.0-dev \
	libsdl-image1.2-dev libsdl-gfx1.2-dev fonts-dejavu-core
TEST_PACKAGES := $(BUILD_PACKAGES) psmisc util-linux strace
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

clean:
	rm -rf build build-asan
