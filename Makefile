# Front door for people: `make play` builds and starts the game, `make test` builds and
# runs every test (the normal build, then the same suite under ASan + UBSan).
BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc)

.PHONY: play test build build-asan test-fast test-asan format-check format deps bench clean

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

test: format-check test-fast test-asan

bench: build
	$(BUILD)/bench/olv2_bench

clean:
	rm -rf $(BUILD) $(BUILD_ASAN)

# The browser build (emscripten from Debian; scripts/deps.sh web installs what it needs):
# `make web` writes build-web/site/, `make web-serve` serves it on 127.0.0.1:8018,
# `make test-web` builds it and plays it in headless chromium (skips without emscripten or
# chromium).
.PHONY: web web-serve test-web
WEB_PORT ?= 8018

web: build
	@./scripts/deps.sh web
	./scripts/web-build.sh $(BUILD)

web-serve: web
	node scripts/web-serve.mjs build-web/site $(WEB_PORT)

test-web:
	@./scripts/test-web.sh $(BUILD)
