#!/bin/sh
# Peak memory of the whole game process (all its threads: the maximum resident set size that
# /usr/bin/time -v reports), in three runs:
#   windowed  a normal start in a real window on a private Xvfb display, through the logo and
#             the opening film to the title (ended 2 s after the title comes up)
#   headless  the same stretch headless (750 frames)
#   test play headless test play of STAGE through the setup screen (1,500 frames)
# Prints one line per run:
#   rss <name> <kilobytes>
# usage: peak_rss.sh GAME_DIR [STAGE]
# The windowed run needs Xvfb (said and skipped without it). Other environment (such as
# SDL_AUDIODRIVER, SDL_DISKAUDIOFILE or OLV2_VIDEO) is passed on to the game.
set -u
game=${1:?usage: peak_rss.sh GAME_DIR [STAGE]}
stage=${2:-Maps/Hard/Stage14.tmq}
[ -x /usr/bin/time ] || { echo "peak_rss: /usr/bin/time is not installed; skipped"; exit 0; }
# The windowed run's display: the script runs again under scripts/with-xvfb.sh, which ends it
# with the run (the headless runs do not look at it).
if command -v Xvfb >/dev/null 2>&1 && [ -z "${OLV2_PRIVATE_DISPLAY:-}" ]; then
  exec sh "$(dirname "$0")/../scripts/with-xvfb.sh" -s 1280x1024x24 sh "$0" "$@"
fi
cd "$game" || exit 1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# peak NAME FILE: the maximum resident set size from time -v's report.
peak() { awk -v n="$1" '/Maximum resident set size/ {print "rss " n " " $NF}' "$2"; }

if [ -n "${OLV2_PRIVATE_DISPLAY:-}" ]; then
  /usr/bin/time -v -o "$tmp/windowed" ./olv2 --trace >"$tmp/trace" 2>/dev/null &
  timer=$!
  # The title is scene 1 in the trace; the opening takes about 14 s.
  for _ in $(seq 1 300); do grep -q " scene 1$" "$tmp/trace" && break; sleep 0.1; done
  sleep 2
  child=$(pgrep -P $timer)
  [ -n "$child" ] && kill -TERM $child
  wait $timer 2>/dev/null
  if grep -q " scene 1$" "$tmp/trace"; then peak windowed "$tmp/windowed"; else echo "peak_rss: the title did not come"; fi
else
  echo "peak_rss: Xvfb is not installed; the windowed run is skipped"
fi

/usr/bin/time -v -o "$tmp/headless" ./olv2 --headless --frames 750 >/dev/null 2>&1
peak headless "$tmp/headless"

# Test play: Enter every 10 frames takes the setup screen, then the town fills.
i=10
while [ $i -le 1500 ]; do echo "$i press Return"; i=$((i + 10)); done >"$tmp/script"
/usr/bin/time -v -o "$tmp/play" ./olv2 --headless --frames 1500 --script "$tmp/script" "$stage" >/dev/null 2>&1
peak "test-play" "$tmp/play"
