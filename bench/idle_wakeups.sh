#!/bin/sh
# The game asleep: its window minimised on the title (a window manager, openbox, on a private
# Xvfb display), where the frame loop waits for events without end. Counts the system calls
# of the game's main thread over SECONDS (default 10; strace -c), each wake-up of that thread
# making a few, and then how long the game takes to end after a SIGTERM. Prints:
#   idle-syscalls <calls per second of the main thread>
#   idle-polls <poll calls per second of the main thread>
#   sigterm-exit <milliseconds from the signal to the end of the process>
# usage: idle_wakeups.sh GAME_DIR [SECONDS] [PROGRAM]   (PROGRAM defaults to GAME_DIR/olv2)
# Needs Xvfb, openbox, xdotool, xprop and strace; says so and exits 0 without them.
set -u
game=${1:?usage: idle_wakeups.sh GAME_DIR [SECONDS] [PROGRAM]}
secs=${2:-10}
program=${3:-./olv2}
for tool in Xvfb openbox xdotool xprop strace; do
  command -v $tool >/dev/null 2>&1 || { echo "idle_wakeups: $tool is not installed; skipped"; exit 0; }
done
[ -n "${OLV2_PRIVATE_DISPLAY:-}" ] || exec sh "$(dirname "$0")/../scripts/with-xvfb.sh" -s 1280x1024x24 sh "$0" "$@"
tmp=$(mktemp -d)
wm=
pid=
trap 'kill $pid $wm 2>/dev/null; rm -rf "$tmp"' EXIT
cd "$game" || exit 1
# A settings folder of its own, so that the player's window placement is left alone.
mkdir -p "$tmp/data"
HOME="$tmp" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.2; done
HOME="$tmp" XDG_DATA_HOME="$tmp/data" SDL_AUDIODRIVER=dummy "$program" --trace >"$tmp/trace" 2>/dev/null &
pid=$!
window=
for _ in $(seq 1 50); do
  window=$(xdotool search --all --pid $pid --name '^Tarvelo2$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "idle_wakeups: no window"; exit 1; }
sleep 1
# The opening is skipped by holding Enter; the title is scene 1 in the trace.
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool keydown Return
sleep 0.3
xdotool keyup Return
for _ in $(seq 1 100); do grep -q ' scene 1$' "$tmp/trace" && break; sleep 0.1; done
grep -q ' scene 1$' "$tmp/trace" || { echo "idle_wakeups: the title did not come"; exit 1; }
sleep 1
xdotool windowminimize --sync "$window"
sleep 1
timeout -s INT "$secs" strace -c -p $pid -o "$tmp/calls" >/dev/null 2>&1
# strace -c's table: the calls are the fourth column of each row and of the total.
awk -v s="$secs" '$NF == "total" {t = $4} $NF == "poll" {p = $4}
  END {printf "idle-syscalls %.1f\nidle-polls %.1f\n", (t + 0) / s, (p + 0) / s}' "$tmp/calls"
t0=$(date +%s%N)
kill -TERM $pid
wait $pid
t1=$(date +%s%N)
pid=
echo "sigterm-exit $(((t1 - t0) / 1000000))"
