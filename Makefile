# The two commands a newcomer types: `make demo` and `make test`.
BUILD_PACKAGES := build-essential cmake pkg-config libsdl1.2-dev libsdl-ttf2.0-dev \
	libsdl-image1.2-dev libsdl-gfx1.2-dev fonts-dejavu-core
TEST_PACKAGES := $(BUILD_PACKAGES) googletest libgtest-dev psmisc util-linux strace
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

clean:
	rm -rf build build-asan
