#!/bin/sh
# The real window under a private Xvfb display: it says which way it shows frames (without a
# GPU device, without loading an OpenGL driver), and after
# being resized to 1000x700 it shows the title at 1x, centred on black, the same picture as
# the headless run; Alt+Enter stays with the window. Exits 77 (skipped) when Xvfb, xdotool
# or ImageMagick is missing.
#   resize_test.sh GAME_DIR WORK_DIR
set -u
game=$1
work=$2
. "$(dirname "$0")/window_test.sh"
need_tools "xvfb, xdotool, x11-utils, imagemagick" Xvfb xdotool xwininfo import compare convert
own_display 1280x1024x24 "$@"

# A game folder of this run's own (settings and scores stay here).
private_game
cd "$work/game" || exit 1

# The title as the headless run draws it (Enter held skips the opening).
printf '1 down Enter\n10 up Enter\n' >"$work/skip.txt"
./olv2 --headless --frames 150 --script "$work/skip.txt" --shot "$work/ref" --shot-every 150 >/dev/null ||
  fail "headless run"
[ -f "$work/ref/frame000150.png" ] || fail "no headless title frame"

game_pid=
trap 'kill $game_pid 2>/dev/null' EXIT
# The headless reference is Japanese; a windowed first start would take the locale.
SDL_AUDIODRIVER=dummy ./olv2 --lang ja --verbose --trace >"$work/trace.txt" 2>"$work/stderr.txt" &
game_pid=$!
window=
for _ in $(seq 1 50); do
  window=$(xdotool search --all --pid "$game_pid" --name '^Tarvelo2$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window"
# Keys go to the window under the pointer (no window manager): wait until it is on screen and
# running frames.
for _ in $(seq 1 50); do
  xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable' && grep -q '^frame 1 ' "$work/trace.txt" && break
  sleep 0.2
done
xdotool keydown Return
sleep 0.5
xdotool keyup Return
for _ in $(seq 1 75); do
  grep -q '^frame [0-9]* scene 1$' "$work/trace.txt" && break
  sleep 0.2
done
grep -q '^frame [0-9]* scene 1$' "$work/trace.txt" || fail "the title did not come: $(cat "$work/trace.txt")"
xdotool windowsize "$window" 1000 700
sleep 2

grep -q '^frame 0 video surface$' "$work/trace.txt" || fail "trace has no 'video surface' line: $(head -3 "$work/trace.txt")"
grep -q '^video: window surface (' "$work/stderr.txt" || fail "--verbose did not tell the path: $(cat "$work/stderr.txt")"
# Without any GPU device the window surface is chosen without loading an OpenGL driver (a
# software rasterizer and its compiler would stay in memory for the whole run).
if ! ls /dev/dri/card* /dev/dri/renderD* /dev/nvidia* >/dev/null 2>&1 && [ -z "${OLV2_VIDEO:-}" ]; then
  grep -q '^video: window surface (no GPU device' "$work/stderr.txt" ||
    fail "the path was not chosen for want of a GPU device: $(cat "$work/stderr.txt")"
  gl=$(grep -Eo '[^/ ]*(libGL|libEGL|_dri\.so|libgallium|libLLVM)[^/ ]*$' "/proc/$game_pid/maps" | sort -u | tr '\n' ' ')
  [ -z "$gl" ] || fail "an OpenGL driver was loaded for the window surface: $gl"
fi

size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "1000x700" ] || fail "window is $size, not 1000x700"
import -window "$window" "$work/resized.png" || fail "no screenshot"

# The border: every pixel outside the centred 640x480 rectangle at (180, 110) is black.
convert "$work/resized.png" -fill black -draw "rectangle 180,110 819,589" -format '%[fx:maxima.r+maxima.g+maxima.b]' info: \
  >"$work/border.txt"
[ "$(cat "$work/border.txt")" = "0" ] || fail "the border is not black"
# The picture at 1x: the centred rectangle is the headless title (a few pixels may be in
# another step of an animation).
convert "$work/resized.png" -crop 640x480+180+110 +repage "$work/picture.png"
differ=$(compare -metric AE "$work/picture.png" "$work/ref/frame000150.png" null: 2>&1)
echo "pixels differing from the headless title: $differ"
[ "${differ%%.*}" -lt 3000 ] 2>/dev/null || fail "the centred picture is not the title at 1x ($differ pixels differ)"

# Smaller than the picture: reduced smoothly to fit (the average of the pixels each window
# pixel covers, near what ImageMagick's box filter makes; the persons walk on, so not the
# same), keeping its shape; a picture out of place or of another size is far off (over 0.3).
xdotool windowsize "$window" 480 400
sleep 1.5
import -window "$window" "$work/small.png" || fail "no screenshot"
convert "$work/small.png" -crop 480x360+0+20 +repage "$work/small_picture.png"
convert "$work/ref/frame000150.png" -filter box -resize 480x360 "$work/small_ref.png"
rmse=$(compare -metric RMSE "$work/small_picture.png" "$work/small_ref.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
echo "reduced to 480x360: normalised RMSE against a box-filtered title $rmse"
awk -v e="$rmse" 'BEGIN { exit !(e < 0.12) }' || fail "the reduced picture is not the title made smaller ($rmse)"
convert "$work/small.png" -fill black -draw "rectangle 0,20 479,379" -format '%[fx:maxima.r+maxima.g+maxima.b]' info: \
  >"$work/border.txt"
[ "$(cat "$work/border.txt")" = "0" ] || fail "the border of the reduced picture is not black"

# Alt+Enter belongs to the window (full screen; without a window manager on Xvfb the size
# cannot change): the title never sees it as Enter, which would start a game.
xdotool key alt+Return
sleep 1
if grep -q '^frame [0-9]* scene 2$' "$work/trace.txt"; then fail "Alt+Enter reached the title as Enter"; fi
kill $game_pid
wait $game_pid 2>/dev/null
grep -q '^video: [0-9]* of [0-9]* frames shown$' "$work/stderr.txt" || fail "no frame count at the end"
echo "ok: $(tail -1 "$work/stderr.txt")"
exit 0
