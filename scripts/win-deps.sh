#!/bin/sh
# The Windows build's libraries, cross-built with mingw-w64 from Debian's own source packages
# (never downloaded from anywhere else): SDL2 and SDL2_mixer as DLLs (the mixer with its
# built-in Ogg Vorbis decoder, stb_vorbis, and nothing else), libpng as a static library over
# the zlib of Debian's libz-mingw-w64-dev, and GoogleTest from libgtest-dev's sources for the
# library's tests. Everything lands in one prefix inside the build folder and is built once:
# a library whose stamp is there is not built again.
#   scripts/win-deps.sh [build folder, default build-win]   -> BUILD/deps/prefix
# Needs the source index: as root a deb-src entry mirroring the system's own sources is added
# when apt has none (the toolchain itself comes from `scripts/deps.sh windows`).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-win}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
DEPS=$BUILD/deps
PREFIX=$DEPS/prefix
JOBS=${JOBS:-$(nproc)}
TOOLCHAIN=$ROOT/cmake/mingw-w64.cmake
mkdir -p "$DEPS/src" "$PREFIX"

say() { echo "win-deps: $*"; }
have() { [ -f "$DEPS/$1.stamp" ]; }

# The source packages' index: a deb-src twin of each of the system's Debian entries (the
# archive and its security and update suites; other vendors' entries are left out).
ensure_sources() {
  if apt-get source --print-uris -qq libpng1.6 >/dev/null 2>&1; then return; fi
  if [ "$(id -u)" != 0 ]; then
    echo "win-deps: apt has no source index (deb-src); as root this script adds one" >&2
    exit 1
  fi
  list=/etc/apt/sources.list.d/tarvelo2-src.sources
  : > "$list.new"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    awk 'function flush() { if (block != "" && deb && debian) printf "%s\n", block; block = ""; deb = debian = 0 }
         /^[ \t]*$/ { flush(); next }
         /^Types:/ { deb = / deb( |$)/; $0 = "Types: deb-src" }
         /^URIs:/ { debian = /\/debian(-security)?\/?( |$)/ }
         { block = block $0 "\n" }
         END { flush() }' "$f" >> "$list.new"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's|^deb \(.*/debian\(-security\)\{0,1\}/\{0,1\} .*\)|deb-src \1|p' /etc/apt/sources.list > "${list%.sources}.list"
    [ -s "${list%.sources}.list" ] || rm -f "${list%.sources}.list"
  fi
  mv "$list.new" "$list"
  apt-get update -q >/dev/null 2>&1 || true
  apt-get source --print-uris -qq libpng1.6 >/dev/null 2>&1 ||
    { echo "win-deps: apt still finds no source packages (see $list)" >&2; exit 1; }
}

# Unpacks Debian's source package $1 into $DEPS/src and prints the folder.
fetch() {
  pkg=$1
  dir=$(ls -d "$DEPS/src/$pkg"-[0-9]*/ 2>/dev/null | head -n 1 || true)
  if [ -z "$dir" ]; then
    (cd "$DEPS/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "win-deps: apt-get source $pkg failed" >&2
      exit 1
    }
    dir=$(ls -d "$DEPS/src/$pkg"-[0-9]*/ | head -n 1)
  fi
  echo "${dir%/}"
}

cmake_build() {  # name source [cmake options...]
  name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DOLV2_WIN_DEPS="$PREFIX" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= "$@" >"$DEPS/$name.log" 2>&1 ||
    { tail -n 30 "$DEPS/$name.log" >&2; exit 1; }
  cmake --build "$DEPS/build/$name" -j "$JOBS" >>"$DEPS/$name.log" 2>&1 &&
    cmake --install "$DEPS/build/$name" >>"$DEPS/$name.log" 2>&1 ||
    { tail -n 30 "$DEPS/$name.log" >&2; exit 1; }
  touch "$DEPS/$name.stamp"
}

for tool in x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source; do
  command -v $tool >/dev/null || { echo "win-deps: $tool is missing (scripts/deps.sh windows)" >&2; exit 1; }
done
[ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || { echo "win-deps: zlib for mingw is missing (libz-mingw-w64-dev)" >&2; exit 1; }
if have sdl2 && have sdl2_mixer && have libpng && have gtest; then exit 0; fi
ensure_sources

if ! have sdl2; then
  say "SDL2"
  src=$(fetch libsdl2)
  # Only what the game uses: video, audio, events, timers, threads and game pads. No
  # renderer back ends beyond Direct3D and the software one, no sensors, no tests.
  cmake_build sdl2 "$src" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_DIRECTX=ON -DSDL_RENDER_D3D=ON \
    -DSDL_SENSOR=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
    -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_WASAPI=ON -DSDL_LIBC=ON
fi

if ! have sdl2_mixer; then
  say "SDL2_mixer (Ogg Vorbis through stb_vorbis only)"
  src=$(fetch libsdl2-mixer)
  cmake_build sdl2_mixer "$src" -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF
fi

if ! have libpng; then
  say "libpng (static, over mingw zlib)"
  src=$(fetch libpng1.6)
  cmake_build libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
fi

if ! have gtest; then
  say "GoogleTest (from libgtest-dev's sources)"
  [ -d /usr/src/googletest ] || { echo "win-deps: /usr/src/googletest is missing (libgtest-dev)" >&2; exit 1; }
  cmake_build gtest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF \
    -DBUILD_SHARED_LIBS=OFF
fi
say "done: $PREFIX"
