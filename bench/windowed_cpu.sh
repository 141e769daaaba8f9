#!/bin/sh
# Windowed CPU: the game in a real window on a private Xvfb display, the title and then test
# play for SECONDS each (default 30), the process's CPU time (all its threads, from
# /proc/PID/stat) divided by the wall time, and the same for the audio thread alone (SDL's
# "SDLAudio..." thread, which decodes the music and mixes the effects; its run time from
# /proc/PID/task/TID/schedstat, in nanoseconds). Prints two lines per scene:
#   cpu <scene> <percent of one core>
#   cpu <scene>-audio <percent of one core>
# usage: windowed_cpu.sh GAME_DIR [SECONDS] [STAGE]
# Needs Xvfb and xdotool; says so and exits 0 without them. Other environment (such as
# SDL_AUDIODRIVER or OLV2_VIDEO) is passed on to the game.
set -u
game=${1:?usage: windowed_cpu.sh GAME_DIR [SECONDS] [STAGE]}
secs=${2:-30}
stage=${3:-Maps/Hard/Stage14.tmq}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null 2>&1 || { echo "windowed_cpu: $tool is not installed; skipped"; exit 0; }
done
# Its own display: the script runs again under scripts/with-xvfb.sh, which ends it with the run.
[ -n "${OLV2_PRIVATE_DISPLAY:-}" ] || exec sh "$(dirname "$0")/../scripts/with-xvfb.sh" -s 1280x1024x24 sh "$0" "$@"
tck=$(getconf CLK_TCK)

cputicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The audio thread's run time in nanoseconds (0 without one).
audions() {
  for t in /proc/$1/task/*; do
    case $(cat "$t/comm" 2>/dev/null) in SDLAudio*) awk '{print $1}' "$t/schedstat"; return ;; esac
  done
  echo 0
}

# measure NAME PID: CPU over $secs seconds, after a second to settle.
measure() {
  sleep 1
  t0=$(cputicks "$2"); a0=$(audions "$2"); w0=$(date +%s.%N)
  sleep "$secs"
  t1=$(cputicks "$2"); a1=$(audions "$2"); w1=$(date +%s.%N)
  echo "$1 $t0 $t1 $w0 $w1" | awk -v tck="$tck" '{printf "cpu %s %.2f\n", $1, ($3 - $2) / tck / ($5 - $4) * 100}'
  echo "$1 $a0 $a1 $w0 $w1" | awk '{printf "cpu %s-audio %.3f\n", $1, ($3 - $2) / 1e9 / ($5 - $4) * 100}'
}

cd "$game" || exit 1
# The title: the opening is skipped by holding Enter, as a player may.
./olv2 >/dev/null 2>&1 &
pid=$!
sleep 1.5
xdotool keydown Return; sleep 0.3; xdotool keyup Return
measure title $pid
kill $pid; wait $pid 2>/dev/null

# Play: test play of one stage, through the setup screen with Enter. The "ready" step before
# each attempt waits for Enter held (a short key press between two frames may pass unseen),
# and an attempt ends soon when nobody plays, so Enter is held for a moment every two seconds
# all through the measure: every new attempt (after a miss, or after taking the continue
# offer) starts, and the time measured is play, misses and their fades, not a still screen.
./olv2 "$stage" >/dev/null 2>&1 &
pid=$!
sleep 1
for _ in 1 2 3 4 5 6; do xdotool key Return; sleep 0.7; done
(while kill -0 $pid 2>/dev/null; do
  xdotool keydown Return; sleep 0.3; xdotool keyup Return; sleep 1.7
done) &
keys=$!
measure play $pid
kill $keys; wait $keys 2>/dev/null
kill $pid; wait $pid 2>/dev/null
