#!/bin/sh
# make windows, last step: the zip for Windows players from the Windows build's game folder.
#   scripts/win-package.sh [Windows build, default build-win]  -> BUILD/tarvelo2-VERSION-win64.zip
# The zip holds one folder, Tarvelo2/: olv2.exe, librzp2.dll, the SDL DLLs, rzptool.exe and
# tmqtool.exe, the data set, README.txt and licences/ with the licence of everything bundled.
# A folder music/ of the game folder (the rendered Ogg tracks, once the Windows build plays
# them) goes into the zip as well.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-win}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
GAME=$BUILD/game
SRC=$BUILD/deps/src
VERSION=$(sed -n 's/^set(OLV2_VERSION \(.*\))$/\1/p' "$ROOT/cmake/version.cmake")
ZIP=$BUILD/tarvelo2-$VERSION-win64.zip
command -v zip >/dev/null || { echo "win-package: zip is missing (scripts/deps.sh windows)" >&2; exit 1; }
[ -f "$GAME/olv2.exe" ] || { echo "win-package: no $GAME/olv2.exe (build the Windows game first)" >&2; exit 1; }

STAGE=$BUILD/package
rm -rf "$STAGE"
mkdir -p "$STAGE/Tarvelo2/licences"
OUT=$STAGE/Tarvelo2
for f in olv2.exe librzp2.dll SDL2.dll SDL2_mixer.dll rzptool.exe tmqtool.exe; do cp "$GAME/$f" "$OUT/"; done
for d in Bmp Dat Icons Maps Midi Wav music; do [ -d "$GAME/$d" ] && cp -R "$GAME/$d" "$OUT/"; done
x86_64-w64-mingw32-strip "$OUT"/*.exe "$OUT"/*.dll

# The licences of what is bundled: the libraries, the compiler's runtime linked into the
# programs, and the font the data set's glyphs are drawn from.
one() { [ -f "$2" ] || { echo "win-package: no licence text $2" >&2; exit 1; }; cp "$2" "$OUT/licences/$1"; }
one SDL2.txt "$(ls "$SRC"/libsdl2-[0-9]*/LICENSE.txt | head -n 1)"
one SDL2_mixer.txt "$(ls "$SRC"/libsdl2-mixer-[0-9]*/LICENSE.txt | head -n 1)"
sed -n '/^This software is available under 2 licenses/,$p' "$(ls "$SRC"/libsdl2-mixer-[0-9]*/src/codecs/stb_vorbis/stb_vorbis.h | head -n 1)" \
  > "$OUT/licences/stb_vorbis.txt"
one libpng.txt "$(ls "$SRC"/libpng1.6-*/LICENSE | head -n 1)"
one zlib.txt /usr/share/doc/libz-mingw-w64-dev/copyright
one gcc-runtime.txt /usr/share/doc/gcc-mingw-w64-base/copyright
one mingw-w64-runtime.txt /usr/share/doc/mingw-w64-common/copyright
one unifont.txt /usr/share/doc/unifont/copyright

cat > "$OUT/README.txt" <<EOF
Tarvelo2 $VERSION for Windows (64-bit)

Steer a child home through a town of signs.

Running
  Unpack the whole zip anywhere (for example into your Documents folder) and double-click
  olv2.exe in the Tarvelo2 folder. Nothing is installed and nothing else is needed.
  olv2.exe --fullscreen starts in full screen; Alt+Enter switches at any time.
  This build plays the sound effects but no background music yet.

Keys
  The arrows walk the father; Shift or X turns him on the spot. C, V and B are the three
  hand slots (pick up, put down or use); Space uses the last slot. P pauses, Q gives up.
  In menus: the arrows choose, Enter confirms, Escape leaves the options.

Where your files are kept
  The high scores, the password line and the settings are kept in
  %APPDATA%\\Tarvelo2 (type it into the Explorer's address bar), never in the game folder.
  Olv2Ext.ini there holds the keys, the pad, the volume and the window settings.
  Messages of the game (if something goes wrong) are written to olv2.log in the same folder.

Portable mode
  Put an empty file named "portable" (no extension) beside olv2.exe and the game keeps its
  files in its own folder instead: for a game on a USB stick.

Tools
  rzptool.exe (picture containers) and tmqtool.exe (stages: build, dump, check) are
  command-line tools; run them with --help in a command prompt.

Licences of the bundled libraries and fonts are in the licences folder.
EOF
sed -i 's/$/\r/' "$OUT/README.txt"

rm -f "$ZIP"
(cd "$STAGE" && zip -q -r -9 -X "$ZIP" Tarvelo2)
rm -rf "$STAGE"
echo "win-package: $ZIP ($(du -k "$ZIP" | cut -f1) KiB)"
