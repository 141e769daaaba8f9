#!/bin/sh
# Runs the fuzz targets of a fuzz build folder, each for the same time, a few at once, and
# prints one table: target, executions, crashes. Exit status 1 when any target crashed or
# did not run.
#   scripts/fuzz.sh [--seconds N] [--jobs P] [--build DIR] [--game DIR] [TARGET...]
# --seconds: time per target (default 60); --jobs: targets at once (default 2); --build: the
# fuzz build folder (default build-fuzz); --game: the built game folder the seeds are made
# from (default build/game). Without TARGETs every fuzz_* program of DIR/fuzz runs.
#
# Under DIR/fuzz: seeds/<target> (remade each time from the game folder), corpus/<target>
# (what the fuzzer found, kept between runs), artifacts/<target> (crashing inputs, kept),
# logs/<target>.log (this run). Committed regression inputs (fuzz/regressions/<target>) run
# first. Paths are given relative to the source tree, as a person would type them.
set -u
cd "$(dirname "$0")/.."
self=$(pwd)/scripts/fuzz.sh

if [ "${1:-}" = "--run-one" ]; then
  # Worker: --run-one TARGET SECONDS BUILD
  t=$2 secs=$3 build=$4
  d=$build/fuzz
  mkdir -p "$d/corpus/$t" "$d/artifacts/$t" "$d/seeds/$t" "$d/logs"
  regressions=""
  [ -d "fuzz/regressions/$t" ] && regressions="fuzz/regressions/$t"
  # The hard limit only catches a fuzzer that does not stop by itself.
  timeout $((secs + 120)) "$d/$t" -max_total_time="$secs" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$d/artifacts/$t/" "$d/corpus/$t" "$d/seeds/$t" $regressions >"$d/logs/$t.log" 2>&1
  echo $? >"$d/logs/$t.status"
  exit 0
fi

secs=60 jobs=2 build=build-fuzz game=build/game targets=""
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) secs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets="$targets $1"; shift ;;
  esac
done
d=$build/fuzz
[ -x "$d/fuzz_make_seeds" ] || { echo "fuzz.sh: no fuzz build in $build (make fuzz builds one)" >&2; exit 2; }
if [ -z "$targets" ]; then
  for f in "$d"/fuzz_*; do
    n=$(basename "$f")
    [ -x "$f" ] && [ "$n" != fuzz_make_seeds ] && targets="$targets $n"
  done
fi

# Seeds from the data set, and a recording of the first stage played by its solution.
"$d/fuzz_make_seeds" "$game" . "$d/seeds" || exit 1
if [ -x "$game/olv2" ]; then
  mkdir -p "$d/seeds/fuzz_record"
  here=$(pwd)
  # 400 frames end the run while the solution still waits (status 3); the recording is kept.
  "$game/olv2" --headless --frames 400 --script "$here/assets/stages/Easy/Stage01.solution" \
    --record "$here/$d/seeds/fuzz_record/Easy_Stage01.rec" >/dev/null 2>&1
  st=$?
  if [ $st != 0 ] && [ $st != 3 ] || [ ! -s "$d/seeds/fuzz_record/Easy_Stage01.rec" ]; then
    echo "fuzz.sh: no recording seed (the game ended with status $st)" >&2
  fi
fi

rm -f "$d"/logs/*.log "$d"/logs/*.status
# The stage-playing target boots the game on the built data set.
OLV2_GAME_DIR=$(cd "$game" 2>/dev/null && pwd) && export OLV2_GAME_DIR
echo "fuzz.sh: $(echo $targets | wc -w) targets, ${secs} s each, $jobs at a time"
printf '%s\n' $targets | xargs -P "$jobs" -I{} "$self" --run-one {} "$secs" "$build"

failed=0
printf '%-28s %12s %8s  %s\n' target executions crashes note
for t in $targets; do
  log=$d/logs/$t.log
  status=$(cat "$d/logs/$t.status" 2>/dev/null || echo none)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" 2>/dev/null | tail -n 1)
  crashes=$(grep -c 'Test unit written to' "$log" 2>/dev/null)
  note=""
  if [ "${crashes:-0}" -gt 0 ]; then
    note=$(sed -n 's/.*Test unit written to //p' "$log" | head -n 1)
    failed=1
  elif [ "$status" != 0 ]; then
    note="exit status $status, see $log"
    failed=1
  fi
  printf '%-28s %12s %8s  %s\n' "$t" "${runs:-0}" "${crashes:-0}" "$note"
done
exit $failed
