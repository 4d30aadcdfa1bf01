# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build game run test bench package format clean

setup:
	bash scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game with its art, sound and content, without the tools, tests and benchmarks.
game: configure
	cmake --build $(BUILD) -j $(JOBS) --target zorbly

run: game
	$(BUILD)/zorbly $(ARGS)

# A Debian package of the game: $(BUILD)/zorbly_VERSION_ARCH.deb
package: game
	cd $(BUILD) && cpack -G DEB

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
