#!/bin/sh
# make web: the browser build into build-web/site/ (index.html, olv2.js, olv2.wasm, the
# packed data set olv2.data and the rendered music music/*.ogg), from the data set the
# desktop build generated in $BUILD/game. Nothing is downloaded: emscripten, fluidsynth and
# vorbis-tools are Debian's (scripts/deps.sh web installs them).
#   scripts/web-build.sh [desktop build folder, default build]
set -e
if [ "$1" = --render-track ]; then  # one track, run in parallel by the build below
  out=$2 font=$3 mid=$4
  name=$(basename "$mid" .mid)
  ogg=$out/$name.ogg
  sum=$(md5sum < "$mid")
  [ -f "$ogg" ] && [ "$(cat "$ogg.src" 2>/dev/null)" = "$sum" ] && exit 0
  fluidsynth -ni -q -F "$out/$name.wav" -r 44100 -g 0.5 -R 1 -C 0 "$font" "$mid" >/dev/null 2>&1
  oggenc -Q -q 0 -o "$ogg.tmp" "$out/$name.wav"
  rm -f "$out/$name.wav"
  mv "$ogg.tmp" "$ogg"
  echo "$sum" > "$ogg.src"
  exit 0
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
OUT=$ROOT/build-web
GAME=$BUILD/game
SOUNDFONT=${OLV2_SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
JOBS=${JOBS:-2}
# Debian's emscripten runs its JavaScript optimizer with Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

[ -d "$GAME/Bmp" ] || { echo "web-build: no data set in $GAME (build the desktop game first)" >&2; exit 1; }
for tool in emcmake em++ fluidsynth oggenc; do
  command -v $tool >/dev/null || { echo "web-build: $tool is missing (scripts/deps.sh web)" >&2; exit 1; }
done
mkdir -p "$OUT/data" "$OUT/music" "$OUT/site/music"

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

# The music: each MIDI track rendered once by FluidSynth with the desktop build's soundfont
# and settings (44.1 kHz, gain 0.5, reverb, no chorus), encoded as Ogg Vorbis. A track is
# rendered again only when its MIDI file changed.
[ -f "$SOUNDFONT" ] || { echo "web-build: no soundfont $SOUNDFONT (package timgm6mb-soundfont)" >&2; exit 1; }
ls "$OUT"/data/Midi/*.mid | xargs -P "$JOBS" -n 1 "$0" --render-track "$OUT/music" "$SOUNDFONT"

emcmake cmake -S "$ROOT/web" -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOLV2_WEB_DATA="$OUT/data" >/dev/null
cmake --build "$OUT/cmake" -j "$JOBS"

SITE=$OUT/site
cp "$ROOT/platform/web/index.html" "$SITE/index.html"
cp "$OUT/cmake/olv2.js" "$OUT/cmake/olv2.wasm" "$OUT/cmake/olv2.data" "$SITE/"
rm -f "$SITE"/music/*.ogg
cp "$OUT"/music/*.ogg "$SITE/music/"
echo "web-build: $SITE ($(du -sh "$SITE" | cut -f1))"
