#!/bin/sh
# make web: the browser build into build-web/site/ (index.html, olv2.js, olv2.wasm, the
# packed data set olv2.data and the rendered music music/*.ogg), from the data set and the
# music the desktop build generated in $BUILD/game. Nothing is downloaded: emscripten is
# Debian's (scripts/deps.sh web installs it).
#   scripts/web-build.sh [desktop build folder, default build]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
OUT=$ROOT/build-web
GAME=$BUILD/game
JOBS=${JOBS:-2}
# Debian's emscripten runs its JavaScript optimizer with Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

[ -d "$GAME/Bmp" ] || { echo "web-build: no data set in $GAME (build the desktop game first)" >&2; exit 1; }
for tool in emcmake em++; do
  command -v $tool >/dev/null || { echo "web-build: $tool is missing (scripts/deps.sh web)" >&2; exit 1; }
done
mkdir -p "$OUT/data" "$OUT/site/music"

# The data set as the game folder holds it, without the desktop program, its library, the
# "portable" marker and the build's own saves: the browser keeps the player's files in its
# own storage.
STAGE=$OUT/data.new
rm -rf "$STAGE"
mkdir -p "$STAGE"
for item in Bmp Dat Maps Midi Wav; do
  [ -e "$GAME/$item" ] && cp -R "$GAME/$item" "$STAGE/"
done
rm -f "$STAGE/portable"
SUM=$(cd "$STAGE" && find . -type f | LC_ALL=C sort | xargs md5sum | md5sum | cut -d' ' -f1)
if [ "$(cat "$OUT/data.stamp" 2>/dev/null)" != "$SUM" ]; then
  rm -rf "$OUT/data"
  mv "$STAGE" "$OUT/data"
  echo "$SUM" > "$OUT/data.stamp"
else
  rm -rf "$STAGE"
fi

# The music: the desktop build's rendered tracks (tools/music.cmake), one for each MIDI file.
for mid in "$OUT"/data/Midi/*.mid; do
  [ -f "$GAME/Music/$(basename "$mid" .mid).ogg" ] || { echo "web-build: $mid has no rendered track in $GAME/Music" >&2; exit 1; }
done

emcmake cmake -S "$ROOT/web" -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOLV2_WEB_DATA="$OUT/data" >/dev/null
cmake --build "$OUT/cmake" -j "$JOBS"

SITE=$OUT/site
cp "$ROOT/platform/web/index.html" "$SITE/index.html"
cp "$OUT/cmake/olv2.js" "$OUT/cmake/olv2.wasm" "$OUT/cmake/olv2.data" "$SITE/"
rm -f "$SITE"/music/*.ogg
cp "$GAME"/Music/*.ogg "$SITE/music/"
echo "web-build: $SITE ($(du -sh "$SITE" | cut -f1))"
