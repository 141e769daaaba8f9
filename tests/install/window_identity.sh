#!/bin/sh
# The installed game's window under a virtual X server: its class is the desktop entry's id
# (WM_CLASS) and it carries the icon (_NET_WM_ICON, 64x64). Skips with a message when Xvfb or
# xprop is missing.
#   window_identity.sh PREFIX WORK APP_ID
prefix=$1 work=$2 id=$3
for tool in Xvfb xprop; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (packages xvfb, x11-utils)"
    exit 0
  fi
done
# Its own display: the script runs again under scripts/with-xvfb.sh, which ends it with the run.
[ -n "${OLV2_PRIVATE_DISPLAY:-}" ] || exec sh "$(dirname "$0")/../../scripts/with-xvfb.sh" -s 1280x1024x24 sh "$0" "$@"
rm -rf "$work" && mkdir -p "$work/home" || exit 1
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
HOME="$work/home" XDG_DATA_HOME= SDL_AUDIODRIVER=dummy "$prefix/bin/olv2" >"$work/game.log" 2>&1 &
game=$!
i=0
while [ $i -lt 100 ]; do
  if xprop -name Tarvelo2 WM_CLASS >"$work/class" 2>/dev/null; then break; fi
  sleep 0.1; i=$((i + 1))
done
if ! grep -q "WM_CLASS" "$work/class"; then
  echo "no window named Tarvelo2 appeared"; cat "$work/game.log"; exit 1
fi
if ! grep -q "\"$id\"" "$work/class"; then
  echo "window class is not $id:"; cat "$work/class"; exit 1
fi
xprop -name Tarvelo2 _NET_WM_ICON >"$work/icon" 2>&1
if ! grep -q "Icon (64 x 64)" "$work/icon"; then
  echo "the window has no 64x64 icon:"; head -3 "$work/icon"; exit 1
fi
echo "window class $(cat "$work/class"); icon 64x64"
