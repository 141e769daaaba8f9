#!/bin/sh
# The music in a real window, in real time: the game on a private Xvfb display with SDL's
# disk audio driver (the mixed output goes to a file at the device's own pace) plays the
# maker's logo from its rendered file, and the logo voice, which follows the logo tune's end
# notice, comes on the same frame as in the headless run (within 3). The frame a real-time
# run reaches after three seconds depends on the frame loop keeping its pace too: the
# recorded frame clock shows whether it did. The notice must come three seconds after the
# tune's start on that clock always, and on the headless frame whenever the frames kept pace
# (a machine loaded by other work can hold a frame back). Exits 77 (skipped) when Xvfb is
# missing.
#   logo_voice_test.sh GAME_DIR WORK_DIR
set -u
game=$1
work=$2
. "$(dirname "$0")/window_test.sh"
need_tools "xvfb" Xvfb
own_display 1024x768x24 "$@"
private_game
cd "$work/game" || exit 1

./olv2 --headless --trace --frames 200 >"$work/headless.txt" || fail "headless run"
want=$(sed -n 's/^frame \([0-9]*\) sound 16$/\1/p' "$work/headless.txt" | head -1)
[ -n "$want" ] || fail "no logo voice in the headless run: $(cat "$work/headless.txt")"

game_pid=
trap 'kill $game_pid 2>/dev/null' EXIT
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" ./olv2 --trace --record "$work/rec.txt" >"$work/trace.txt" \
  2>"$work/stderr.txt" &
game_pid=$!
for _ in $(seq 1 60); do
  grep -q ' sound 16$' "$work/trace.txt" && break
  sleep 0.2
done
sleep 0.5
kill $game_pid
wait $game_pid 2>/dev/null
game_pid=
grep -q '^frame 1 music 1$' "$work/trace.txt" || fail "the logo tune was not started: $(head -5 "$work/trace.txt")"
got=$(sed -n 's/^frame \([0-9]*\) sound 16$/\1/p' "$work/trace.txt" | head -1)
[ -n "$got" ] || fail "no logo voice in the window: $(cat "$work/trace.txt") $(cat "$work/stderr.txt")"
# The frame clock when frame 1 (which starts the tune) and the voice's frame ran.
first=$(awk '$1 == "F" && $2 == 1 {print $3; exit}' "$work/rec.txt")
at=$(awk -v f="$got" '$1 == "F" && $2 == f {print $3; exit}' "$work/rec.txt")
[ -n "$first" ] && [ -n "$at" ] || fail "the recording has no clock for frames 1 and $got"
late=$((at - first - (got - 1) * 20))
echo "logo voice: frame $got in the window, frame $want headless; $((at - first)) ms after frame 1 (frames $late ms behind their pace)"
[ $((at - first)) -ge 2960 ] && [ $((at - first)) -le 3060 ] || fail "the logo voice came $((at - first)) ms after the tune's start, not 3000"
if [ "$late" -le 60 ]; then
  [ $((got - want)) -le 3 ] && [ $((want - got)) -le 3 ] || fail "the logo voice came on frame $got, not $want (+-3)"
else
  echo "the frames fell $late ms behind their pace: the frame itself is not compared"
fi
# The tune sounded: the loudest sample of the device's output (16-bit stereo).
peak=$(od -An -v -t d2 -w2 "$work/out.raw" | awk '{v = $1 < 0 ? -$1 : $1; if (v > p) p = v} END {print p + 0}')
echo "peak sample of the output: $peak"
[ "$peak" -gt 1000 ] || fail "the logo tune made no sound (peak $peak): $(cat "$work/stderr.txt")"
exit 0
