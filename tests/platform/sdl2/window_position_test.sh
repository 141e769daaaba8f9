#!/bin/sh
# The window's kept placement under a window manager (openbox on a private Xvfb display):
# started three times, the window opens each time where it was left (its frame did creep
# 20 px down and 1 px right at every start, as the client area's position was kept and
# given back as the frame's), and a window left maximised opens maximised, its windowed
# placement kept for when it is restored. Exits 77 (skipped) when a tool is missing.
#   window_position_test.sh GAME_DIR WORK_DIR
set -u
game=$1
work=$2
. "$(dirname "$0")/window_test.sh"
need_tools "xvfb, openbox, xdotool, x11-utils" Xvfb openbox xdotool xwininfo
own_display 1920x1080x24 "$@"
private_game
cd "$work/game" || exit 1
printf '[window]\nx = 301\ny = 50\nwidth = 1280\nheight = 960\nfullscreen = 0\n' >Olv2Ext.ini

wm=
game_pid=
trap 'kill $game_pid $wm 2>/dev/null' EXIT
HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.2; done

# ini VALUE: the value of one [window] line.
ini() { sed -n "s/^$1 *= *//p" Olv2Ext.ini | tail -1 | tr -d '\r '; }
window=
# Starts the game and waits until its window shows frames.
start() {
  SDL_AUDIODRIVER=dummy ./olv2 --trace >"$work/trace.txt" 2>"$work/stderr.txt" &
  game_pid=$!
  window=
  for _ in $(seq 1 50); do
    window=$(xdotool search --all --pid "$game_pid" --name '^Tarvelo2$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window"
  for _ in $(seq 1 50); do
    xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable' && grep -q '^frame 1 ' "$work/trace.txt" && break
    sleep 0.2
  done
  sleep 1
}
# Closes the window through the window manager (Alt+F4), as a player does.
# The window manager acts on the key only for the active window; on a loaded machine the
# activation can come after the key, so a key that closed nothing is pressed again.
stop() {
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key alt+F4
    for _ in $(seq 1 35); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$game_pid" 2>/dev/null || break
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not close on Alt+F4"
  wait "$game_pid"
  game_pid=
}
client() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}'; }

first=
for run in 1 2 3; do
  start
  at=$(client)
  echo "start $run: client area at $at, kept x=$(ini x) y=$(ini y)"
  [ -z "$first" ] && first=$at
  [ "$at" = "$first" ] || fail "start $run: the window opened at $at, the first start at $first"
  stop
  [ "$(ini x),$(ini y)" = "301,50" ] || fail "start $run: kept at $(ini x),$(ini y), not where it was left (301,50)"
done

# Maximised (a double click on the title bar, openbox's own binding), closed, started again.
start
x=${first%%,*}
y=${first#*,}
y=${y%% *}
xdotool mousemove $((x + 200)) $((y - 8)) click --repeat 2 --delay 80 1
sleep 1
max=$(client)
[ "$max" != "$first" ] || fail "the window did not maximise"
stop
[ "$(ini maximized)" = "1" ] || fail "the maximised state was not kept: $(cat Olv2Ext.ini | tail -8)"
[ "$(ini x),$(ini y) $(ini width)x$(ini height)" = "301,50 1280x960" ] ||
  fail "maximising changed the windowed placement: $(ini x),$(ini y) $(ini width)x$(ini height)"
start
[ "$(client)" = "$max" ] || fail "left maximised ($max), it opened at $(client)"
xdotool mousemove $((x + 200)) 8 click --repeat 2 --delay 80 1
sleep 1
[ "$(client)" = "$first" ] || fail "restored from maximised, it is at $(client), not $first"
stop
[ "$(ini maximized)" = "0" ] || fail "restored, still kept as maximised"
echo "ok: the window opens at $first each time; maximised at $max"
exit 0
