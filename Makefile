# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
# ON in CI only: warnings fail the build.
WERROR ?= OFF

.PHONY: setup configure build game run test test-sanitize fuzz-smoke fuzz bench package format clean web web-serve test-web bench-web

setup:
	bash scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBLY_WERROR=$(WERROR)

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

# The browser build: a static site in $(WEB_BUILD)/site, with the content of the desktop build.
WEB_BUILD ?= build-web
web: configure
	bash scripts/setup-web.sh
	cmake --build $(BUILD) -j $(JOBS) --target zorbly zorbly-content
	bash scripts/web/build-site.sh $(BUILD) $(WEB_BUILD) $(JOBS)

web-serve: web
	python3 web/serve.py $(WEB_BUILD)/site $(if $(PORT),--port $(PORT))

# The browser build's frame rate against an empty page, and its CPU on a still screen, in headless Chromium.
bench-web: web
	python3 bench/web_frame_rate.py $(WEB_BUILD)/site
	python3 bench/web_idle_cpu.py $(WEB_BUILD)/site

test-web: web
	python3 web/test/browser_test.py $(WEB_BUILD)/site docs/web-play-screen.png $(BUILD)/tools/zorbly-content/zorbly-content

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
