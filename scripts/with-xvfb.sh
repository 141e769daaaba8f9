#!/bin/sh
# Runs a command on a private Xvfb display of its own and ends the display with it:
#   scripts/with-xvfb.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
# The server picks a free display itself and says its number (-displayfd), so runs side by
# side never take the same one; the command starts once the server answers, with DISPLAY set
# to it and OLV2_PRIVATE_DISPLAY=1 (a script that re-runs itself under this one tells by it
# that it already has its display). When the command ends, or this script is interrupted or
# ended, the command and the server are ended and waited for, and the server's files go.
# Exits with the command's status; 77 (skipped, as ctest is told) when Xvfb is not installed;
# 1 when the server does not come up within 20 s (its messages are shown).
set -u
screen=1280x1024x24
if [ "${1:-}" = "-s" ]; then
  screen=${2:?usage: with-xvfb.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]}
  shift 2
fi
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: with-xvfb.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]" >&2; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is not installed (scripts/deps.sh installs xvfb)"; exit 77; }

state=$(mktemp -d "${TMPDIR:-/tmp}/olv2-xvfb-XXXXXX") || exit 1
xvfb=
child=
finish() {
  [ -n "$child" ] && kill -- "-$child" 2>/dev/null && wait "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$state"
}
trap 'finish; exit 130' INT
trap 'finish; exit 143' TERM HUP
trap finish EXIT

: >"$state/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$state/display" >"$state/log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$state/display" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ $i -ge 200 ]; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$state/log" >&2
    exit 1
  fi
  sleep 0.1
  i=$((i + 1))
done
DISPLAY=":$(cat "$state/display")"
OLV2_PRIVATE_DISPLAY=1
export DISPLAY OLV2_PRIVATE_DISPLAY

# In the background and waited for, so that a signal to this script reaches the traps at once;
# in a process group of its own (setsid), so that ending it ends what it started too; with
# this script's standard input.
exec 9<&0
setsid "$@" <&9 9<&- &
exec 9<&-
child=$!
wait "$child"
status=$?
child=
exit $status
