#!/bin/sh
# Prints every stage's slack, for the boy and the girl: the largest number of frames the
# father's whole route may start late with every delay up to it still winning
# (tests/stages/slack.cmake). Four stages are measured at a time.
#   scripts/stage-slack.sh [BUILD_DIR [UP_TO]]     (default build, 120)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
upto=${2:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for level in Easy Normal Hard; do
  for s in "$root"/assets/stages/$level/Stage[0-9][0-9].solution; do
    name=$(basename "$s" .solution)
    for child in 0 1; do echo "$level $name $child"; done
  done
done | xargs -P4 -L1 sh -c '
  level=$4 name=$5 child=$6
  s=$0/assets/stages/$level/$name.solution
  if [ "$child" = 1 ] && [ -f "$0/assets/stages/$level/$name.girl.solution" ]; then
    s=$0/assets/stages/$level/$name.girl.solution
  fi
  w=$1/$level-$name-$child
  mkdir -p "$w"
  cd "$2/game" && cmake -DOLV2=./olv2 -DSTAGE=Maps/$level/$name.tmq -DSCRIPT="$s" -DCHILD=$child \
    -DMEASURE=$3 -DWORK="$w" -P "$0/tests/stages/slack.cmake" 2>&1
' "$root" "$work" "$build" "$upto" | sort
