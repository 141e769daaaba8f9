# Front door for people: `make play` builds and starts the game, `make test` checks the
# layout of the sources and runs every test: the normal build with gcc, then the same suite
# built by clang under ASan + UBSan (so both compilers' warnings stay clean), a short run of
# every fuzz target, and the browser build played in headless chromium. `make fuzz SECONDS=N`
# runs every fuzz target for N seconds (scripts/fuzz.sh) and prints a table of executions and
# crashes. `make install PREFIX=DIR`
# installs the game under DIR (default /usr/local), `make package` writes the Debian package
# into build/packages/.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
SECONDS    ?= 60
FUZZ_JOBS  ?= 2

.PHONY: play test build build-asan test-fast test-asan format-check format deps bench clean install package \
	fuzz fuzz-build fuzz-smoke

deps:
	@./scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOLV2_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
	cmake --build $(BUILD_ASAN) -j $(JOBS)

play: build
	$(BUILD)/game/olv2

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

format-check: deps
	./scripts/check-format.sh

format:
	./scripts/check-format.sh --fix

# The fuzz build: clang, everything instrumented, only the fuzz targets built. The seeds
# are cut from the data set of the normal build's game folder (only that part is built).
fuzz-build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target olv2 assets stages
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DOLV2_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	./scripts/fuzz.sh --seconds $(SECONDS) --jobs $(FUZZ_JOBS) --build $(BUILD_FUZZ) --game $(BUILD)/game

# CI: every target for 15 s, two at a time; skipped with a message without clang.
fuzz-smoke:
	@if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then \
	  $(MAKE) fuzz SECONDS=15 FUZZ_JOBS=2; \
	else \
	  echo "fuzz-smoke: clang is not installed; the fuzz targets are not run"; \
	fi

test: format-check test-fast test-asan fuzz-smoke test-web test-windows

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/olv2_bench

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_WIN)

# The browser build (emscripten from Debian; scripts/deps.sh web installs what it needs):
# `make web` writes build-web/site/, `make web-serve` serves it on 127.0.0.1:8018,
# `make test-web` builds it and plays it in headless chromium (installs what it needs when run
# as root; skips with a message without emscripten or chromium).
.PHONY: web web-serve test-web
WEB_PORT ?= 8018

web: build
	@./scripts/deps.sh web
	./scripts/web-build.sh $(BUILD)

web-serve: web
	node scripts/web-serve.mjs build-web/site $(WEB_PORT)

test-web: deps
	@./scripts/deps.sh web
	@./scripts/test-web.sh $(BUILD)

# The Windows build (mingw-w64 and Wine from Debian; scripts/deps.sh windows installs them):
# `make windows` cross-builds the libraries from Debian's source packages once
# (scripts/win-deps.sh, cached in build-win/deps), then the game, and writes
# build-win/tarvelo2-VERSION-win64.zip; `make test-windows` tests it under Wine
# (scripts/test-windows.sh; skipped with a message where the toolchain cannot be installed).
.PHONY: windows test-windows
BUILD_WIN ?= build-win
WIN_TOOLCHAIN = command -v x86_64-w64-mingw32-g++-posix >/dev/null && { command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ]; }

windows: build
	@./scripts/deps.sh windows
	./scripts/win-deps.sh $(BUILD_WIN)
	cmake -S . -B $(BUILD_WIN) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DOLV2_WIN_DEPS=$(abspath $(BUILD_WIN))/deps/prefix -DOLV2_DATA_DIR=$(abspath $(BUILD))/game
	cmake --build $(BUILD_WIN) -j $(JOBS)
	./scripts/win-package.sh $(BUILD_WIN)

test-windows: deps
	@./scripts/deps.sh windows || true
	@if $(WIN_TOOLCHAIN); then \
	  $(MAKE) --no-print-directory windows && JOBS=$(JOBS) ./scripts/test-windows.sh $(BUILD) $(BUILD_WIN); \
	else \
	  echo "test-windows: mingw-w64 or Wine is not installed (scripts/deps.sh windows); the Windows build is not tested"; \
	fi
