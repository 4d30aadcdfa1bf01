# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-sanitize fuzz-smoke fuzz bench format clean

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/zorbly $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The clang build with ASan and UBSan in build-sanitize (scripts/sanitize.sh): the test suite, a few
# seconds of every fuzz program, or FUZZ_SECONDS of each.
FUZZ_SECONDS ?= 300
test-sanitize:
	WERROR=$(WERROR) JOBS=$(JOBS) bash scripts/sanitize.sh test

fuzz-smoke:
	WERROR=$(WERROR) JOBS=$(JOBS) bash scripts/sanitize.sh fuzz 5

fuzz:
	WERROR=$(WERROR) JOBS=$(JOBS) bash scripts/sanitize.sh fuzz $(FUZZ_SECONDS)

# Benchmarks measure a Release (-O3) tree of their own.
bench: setup
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks zorbly
	bash bench/run.sh $(BENCH_BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
