# What the window tests share; sourced by each after it has set game= and work=.

# need_tools "PACKAGES" TOOL...: the test is skipped (77) when a tool is missing, naming the
# packages scripts/deps.sh installs for it.
need_tools() {
  _packages=$1
  shift
  for _tool in "$@"; do
    if ! command -v "$_tool" >/dev/null 2>&1; then
      echo "skipped: $_tool is not installed (scripts/deps.sh installs $_packages)"
      exit 77
    fi
  done
}

# own_display WxHxD ARGS...: the test runs again under scripts/with-xvfb.sh on a display of its
# own, which ends with the run (ARGS: the test's own arguments).
own_display() {
  _screen=$1
  shift
  [ -n "${OLV2_PRIVATE_DISPLAY:-}" ] || exec sh "$(dirname "$0")/../../../scripts/with-xvfb.sh" -s "$_screen" sh "$0" "$@"
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# private_game: $work/game, a game folder of this run's own (its settings and scores stay
# there): the program copied beside a portable mark, the data folders linked.
private_game() {
  rm -rf "$work" && mkdir -p "$work/game" || exit 1
  for _f in olv2 librzp2.so Olv2Cfg.ini portable; do cp "$game/$_f" "$work/game/" || exit 1; done
  for _d in Bmp Dat Maps Midi Music Wav Icons; do
    if [ -e "$game/$_d" ]; then ln -s "$game/$_d" "$work/game/$_d" || exit 1; fi
  done
}
