# Front door for people: `make play` builds and starts the game, `make test` builds and
# runs every test (the normal build, then the same suite under ASan + UBSan, then a short
# run of every fuzz target when clang is there). `make fuzz SECONDS=N` runs every fuzz
# target for N seconds (scripts/fuzz.sh) and prints a table of executions and crashes.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
SECONDS    ?= 60
FUZZ_JOBS  ?= 2

.PHONY: play test build build-asan test-fast test-asan format-check format deps bench clean \
	fuzz fuzz-build fuzz-smoke

deps:
	@./scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOLV2_SANITIZE=ON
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
	cmake --build $(BUILD) -j $(JOBS) --target olv2 assets stages default_settings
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

test: format-check test-fast test-asan fuzz-smoke

bench: build
	$(BUILD)/bench/olv2_bench

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
