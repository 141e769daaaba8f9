#!/bin/sh
# Installs the Debian packages the build, the game and the tests need (the packaging and
# installed-tree tests too: validators, dpkg-dev, a virtual X server), when any is missing.
# The music is rendered at build time (FluidSynth, the soundfont, vorbis-tools' encoder); the
# game itself plays the rendered files and needs neither.
# As root they are installed with apt-get; otherwise the exact apt-get line is printed and
# the script fails, so the build does not start half-equipped.
PKGS="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev \
fluidsynth timgm6mb-soundfont vorbis-tools libpng-dev unifont espeak-ng \
libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format \
desktop-file-utils appstream dpkg-dev file xvfb xdotool xclip imagemagick x11-utils strace \
openbox lintian"
# `deps.sh web` (make web): the browser build's compiler and its node modules, sox that cuts
# the site's music into pieces, and the browser its test drives (the music is the desktop
# build's). Node.js and npm come from Debian only where the machine has none of its own.
# `deps.sh windows` (make windows, make test-windows): the mingw-w64 cross compiler, zlib built
# for it, Wine to run the tests, the source-package tools the libraries are built from, and zip.
if [ "$1" = windows ]; then
  PKGS="$PKGS g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 dpkg-dev zip unzip"
fi
if [ "$1" = web ]; then
  PKGS="$PKGS emscripten node-acorn chromium sox"
  command -v node >/dev/null || PKGS="$PKGS nodejs"
  command -v npm >/dev/null || PKGS="$PKGS npm"
fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q --no-install-recommends $missing
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
