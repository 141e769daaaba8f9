#!/bin/sh
# One MIDI track of the data set rendered into Music/<name>.ogg (tools/music.cmake runs it for
# each track): FluidSynth with the General MIDI soundfont, then Ogg Vorbis with the track's
# loop point, the MIDI length in samples, as LOOPSTART/LOOPLENGTH comments (the player loops
# there sample-exactly; the rendered tail after it is the last notes' release). A track is
# rendered again only when its MIDI file, this script or the soundfont's path changed (their
# checksum is kept in CACHE_DIR); the same MIDI file always gives the same bytes (the stream's
# serial number is fixed).
#   render-track.sh MIDILEN FLUIDSYNTH OGGENC SOUNDFONT FILE.mid OUT_DIR CACHE_DIR
set -e
midilen=$1 fluidsynth=$2 oggenc=$3 font=$4 mid=$5 out=$6 cache=$7
name=$(basename "$mid" .mid)
ogg=$out/$name.ogg
mkdir -p "$out" "$cache"
sum=$({ cat "$mid" "$0"; echo "$font"; } | md5sum)
if [ -f "$ogg" ] && [ "$(cat "$cache/$name.src" 2>/dev/null)" = "$sum" ]; then
  touch "$ogg"
  exit 0
fi
ms=$("$midilen" "$mid")
wav=$cache/$name.wav
"$fluidsynth" -ni -q -F "$wav" -r 44100 -g 0.5 -R 1 -C 0 "$font" "$mid" >/dev/null 2>&1
"$oggenc" -Q -q 0 -s 1 -c LOOPSTART=0 -c "LOOPLENGTH=$((ms * 441 / 10))" -o "$ogg.tmp" "$wav"
rm -f "$wav"
mv "$ogg.tmp" "$ogg"
echo "$sum" >"$cache/$name.src"
