#!/bin/sh
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# As root they are installed with apt-get; otherwise the exact apt-get line is printed and
# the script fails, so the build does not start half-equipped.
PKGS="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev \
libfluidsynth-dev timgm6mb-soundfont libpng-dev unifont espeak-ng \
libgtest-dev libgmock-dev libbenchmark-dev clang-format \
clang libclang-rt-14-dev"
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
