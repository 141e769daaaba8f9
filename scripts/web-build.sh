#!/bin/sh
# make web: the browser build into build-web/site/, from the data set the desktop build
# generated in $BUILD/game. The site carries its own compression, so that any plain static
# server serves it small: olv2.js, olv2.wasm, the packed data set olv2.data and the opening
# film (fetched after the first frame) as gzip packs the page unpacks (DecompressionStream);
# the rendered music in pieces music/<track>.<k>.ogg, fetched as a track plays; index.html with the
# packs' sizes, the service worker sw.js with this version's file list (the offline copy),
# the web app manifest and its icons. Nothing is downloaded: emscripten, fluidsynth and
# vorbis-tools and sox are Debian's (scripts/deps.sh web installs them).
#   scripts/web-build.sh [desktop build folder, default build]
set -e
# The music's Vorbis quality: -1 (about 45 kbit/s) keeps the whole site under 6 MB.
QUALITY=-1
# Each track is cut into pieces of PIECE seconds, so that the page decodes a few seconds of
# samples at a time instead of a whole track (a long track is over 20 MB of samples): piece K
# holds the track from K*PIECE to (K+1)*PIECE and LEAD seconds more on either side (within
# the track), so that where the page joins two pieces it plays samples from inside both
# encodings, never an encoding's edge. The page reads these figures from music/tracks.json.
PIECE=${OLV2_MUSIC_PIECE:-10}
LEAD=0.25
# The pieces' sample rate, the one the page decodes at: the rendered tracks hold little above
# 14 kHz at this quality, and at 28 kHz the page decodes without converting, into 58 % of the
# samples of the output's usual 48 kHz (WebAudio converts as it plays).
RATE=28000
if [ "$1" = --render-track ]; then  # one track, run in parallel by the build below
  out=$2 font=$3 mid=$4
  name=$(basename "$mid" .mid)
  sum="$(md5sum < "$mid") q$QUALITY p$PIECE l$LEAD r$RATE"
  [ -f "$out/$name.pieces" ] && [ "$(cat "$out/$name.src" 2>/dev/null)" = "$sum" ] && exit 0
  rm -f "$out/$name".*.ogg "$out/$name.pieces"
  wav=$out/$name.wav
  fluidsynth -ni -q -F "$wav" -r 44100 -g 0.5 -R 1 -C 0 "$font" "$mid" >/dev/null 2>&1
  frames=$(soxi -s "$wav")
  n=$(( (frames + PIECE * 44100 - 1) / (PIECE * 44100) ))
  k=0
  while [ $k -lt $n ]; do
    from=$(awk "BEGIN { print $k * $PIECE - $LEAD }")
    to=$(awk "BEGIN { print ($k + 1) * $PIECE + $LEAD }")
    [ $k -eq 0 ] && from=0
    if [ $k -eq $((n - 1)) ]; then
      sox "$wav" "$out/$name.$k.wav" trim "$from" rate -v "$RATE"
    else
      sox "$wav" "$out/$name.$k.wav" trim "$from" "=$to" rate -v "$RATE"
    fi
    oggenc -Q -q "$QUALITY" -o "$out/$name.$k.ogg" "$out/$name.$k.wav"
    rm -f "$out/$name.$k.wav"
    k=$((k + 1))
  done
  rm -f "$wav"
  echo "$n" > "$out/$name.pieces"
  echo "$sum" > "$out/$name.src"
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
for tool in emcmake em++ fluidsynth oggenc sox soxi; do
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
# The opening film (9 MB, most of the data set) is not in the first download: the page
# fetches it after the first frame.
rm -rf "$OUT/late.new"
mkdir -p "$OUT/late.new"
[ -f "$STAGE/Bmp/Opening.mov" ] && mv "$STAGE/Bmp/Opening.mov" "$OUT/late.new/"
SUM=$(cd "$STAGE" && find . -type f | LC_ALL=C sort | xargs md5sum | md5sum | cut -d' ' -f1)
if [ "$(cat "$OUT/data.stamp" 2>/dev/null)" != "$SUM" ]; then
  rm -rf "$OUT/data"
  mv "$STAGE" "$OUT/data"
  echo "$SUM" > "$OUT/data.stamp"
else
  rm -rf "$STAGE"
fi

# The music: each MIDI track rendered once by FluidSynth with the desktop build's soundfont
# and settings (44.1 kHz, gain 0.5, reverb, no chorus), cut into pieces, each encoded as Ogg
# Vorbis ($QUALITY). A track is rendered again only when its MIDI file changed.
[ -f "$SOUNDFONT" ] || { echo "web-build: no soundfont $SOUNDFONT (package timgm6mb-soundfont)" >&2; exit 1; }
ls "$OUT"/data/Midi/*.mid | xargs -P "$JOBS" -n 1 "$0" --render-track "$OUT/music" "$SOUNDFONT"

emcmake cmake -S "$ROOT/web" -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOLV2_WEB_DATA="$OUT/data" >/dev/null
cmake --build "$OUT/cmake" -j "$JOBS"

SITE=$OUT/site
rm -rf "$SITE"
mkdir -p "$SITE/music"
pack() {  # pack NAME FILE FIRST: FILE gzipped into the site as NAME.gz
  gzip -9 -n -c "$2" > "$SITE/$1.gz"
  size=$(wc -c < "$SITE/$1.gz")
  PACKS="$PACKS${PACKS:+, }\"$1\": {\"file\": \"$1.gz\", \"size\": $size, \"first\": $3}"
}
PACKS=
pack olv2.js "$OUT/cmake/olv2.js" true
pack olv2.wasm "$OUT/cmake/olv2.wasm" true
pack olv2.data "$OUT/cmake/olv2.data" true
[ -f "$OUT/late.new/Opening.mov" ] && pack Opening.mov "$OUT/late.new/Opening.mov" false
rm -rf "$OUT/late.new"
# The pieces and their table: {"piece": seconds, "lead": seconds, "tracks": {name: pieces}}.
# Only the pieces the table lists are copied: the render folder may still hold files of an
# earlier way of rendering (whole tracks) or of a track no longer in the data set.
TRACKS=
for mid in "$OUT"/data/Midi/*.mid; do
  name=$(basename "$mid" .mid)
  n=$(cat "$OUT/music/$name.pieces")
  k=0
  while [ $k -lt "$n" ]; do
    cp "$OUT/music/$name.$k.ogg" "$SITE/music/"
    k=$((k + 1))
  done
  TRACKS="$TRACKS${TRACKS:+, }\"$name\": $n"
done
echo "{\"piece\": $PIECE, \"lead\": $LEAD, \"tracks\": {$TRACKS}}" > "$SITE/music/tracks.json"
cp "$ROOT/platform/web/manifest.webmanifest" "$ROOT/platform/web/icon-192.png" "$ROOT/platform/web/icon-512.png" "$SITE/"
# The version: the contents of every file of the site and of the page and its worker.
VERSION=$( (cd "$SITE" && find . -type f | LC_ALL=C sort | xargs md5sum; md5sum < "$ROOT/platform/web/index.html";
            md5sum < "$ROOT/platform/web/sw.js") | md5sum | cut -c1-12)
sed "s|/\*@SITE@\*/{ version: 'dev', packs: {} }|{ version: '$VERSION', packs: { $PACKS } }|" \
  "$ROOT/platform/web/index.html" > "$SITE/index.html"
grep -q "version: '$VERSION'" "$SITE/index.html" || { echo "web-build: the page's pack table was not written" >&2; exit 1; }
FILES=$(cd "$SITE" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | sed 's|.*|"&"|' | paste -sd, -)
sed -e "s|@VERSION@|$VERSION|" -e "s|@FILES@|[$FILES]|" "$ROOT/platform/web/sw.js" > "$SITE/sw.js"
echo "web-build: $SITE ($(du -sh "$SITE" | cut -f1), version $VERSION; first download $(
  cat "$SITE/index.html" "$SITE/olv2.js.gz" "$SITE/olv2.wasm.gz" "$SITE/olv2.data.gz" | wc -c) bytes)"
