#!/bin/sh
# make test-web: builds the desktop data set and the browser build, then plays the site in
# headless chromium (tests/web/test-web.mjs). Skips, with the reason, when emscripten,
# chromium or Node.js is missing (scripts/deps.sh web installs them).
#   scripts/test-web.sh [desktop build folder, default build]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
skip() {
  echo "test-web: SKIPPED: $1 (install with: scripts/deps.sh web)"
  exit 0
}
command -v em++ >/dev/null || skip "no emscripten (em++)"
command -v ${CHROMIUM:-chromium} >/dev/null || [ -x "${CHROMIUM:-/nonexistent}" ] || skip "no chromium"
command -v node >/dev/null && command -v npm >/dev/null || skip "no Node.js/npm"
command -v fluidsynth >/dev/null && command -v oggenc >/dev/null || skip "no fluidsynth/oggenc for the music"

JOBS=${JOBS:-$(nproc)}
export JOBS
[ -f "$BUILD/build.ninja" ] || cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The game's data set, and the desktop program and tmqtool for the shared-stage checks (a
# link made and replayed on the desktop); not the tests (the site renders its own music).
cmake --build "$BUILD" -j "$JOBS" --target assets stages olv2 tmqtool
"$ROOT/scripts/web-build.sh" "$BUILD"
# A stage link made on the desktop, for the page's paste: Easy 1 with its solution.
OLV2_WEB_LINK=$("$BUILD/tools/tmqtool" link "$BUILD/game/Maps/Easy/Stage01.tmq" "$ROOT/assets/stages/Easy/Stage01.solution")
export OLV2_WEB_LINK
cd "$ROOT/tests/web"
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error
node test-web.mjs "$ROOT/build-web/site" "$ROOT/assets/stages/Easy" "$BUILD"
