# Thin wrappers over CMake.  `make run` builds and starts the program, `make test` builds and
# runs every test (with AddressSanitizer and UndefinedBehaviorSanitizer), `make bench` builds
# and runs the benchmarks.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: all deps build run test bench clean format

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRO_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/vantro $(ARGS)

test: deps
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVANTRO_SANITIZE=ON >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVANTRO_TESTS=OFF -DVANTRO_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-bench
