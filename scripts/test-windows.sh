#!/bin/sh
# make test-windows: the Windows build (build-win, from `make windows`) under Wine, with a
# throwaway Wine prefix, against the Linux build (build):
#   - the library's GoogleTest suite, and librzp2.dll exporting exactly its twelve functions
#   - the tools: tmqtool builds every stage byte for byte as on Linux and checks them,
#     rzptool packs, lists and extracts pictures as on Linux, and removes what a killed run
#     left, never what a run at work holds
#   - every stage solution played headless with a trace identical to Linux (line endings
#     aside), PNG frames byte-identical on three stages and the opening
#   - a recording made on Windows replays on Linux, and one made on Linux on Windows
#   - the stage editor driven by the editor session's script: the stage, its solution and its
#     link as on Linux, and that link pasted on the title won by its solution as on Linux
#   - the player's files: a changed setting and a cleared stage's result land in
#     %APPDATA%\Tarvelo2, a second game's change of a file waits for the folder's lock of a
#     save held in its middle, that save killed leaves the old file whole and its temporary
#     is removed, and the game starts again afterwards
#   - a game folder named in Japanese, with drive-letter paths for --script and --shot
#   - the windowed game under Xvfb shows the title (a screenshot with many colours), and takes
#     the X clipboard at Ctrl+V: a word refused, a stage link opened
# Headless runs go through wine64 with no display; only the window test uses Xvfb.
#   scripts/test-windows.sh [Linux build, default build] [Windows build, default build-win]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
# A game folder of its own at $2 for the game at $1: the programs $3 copied, the data set
# linked, a portable marker (the files it saves stay in it).
private() {
  mkdir -p "$2"
  for f in $3; do cp "$1/$f" "$2/"; done
  for d in Bmp Dat Icons Maps Midi Music Wav; do ln -s "$1/$d" "$2/$d"; done
  : > "$2/portable"
}
if [ "${1:-}" = --stage ]; then  # one stage solution on both systems: --stage OUT LEVEL NAME [SHOTS]
  shift
  out=$1 level=$2 name=$3 shots=${4:-}
  sol=$ROOT/assets/stages/$level/$name.solution
  stage=Maps/$level/$name.tmq
  [ "$level" = Ending ] && { sol=$ROOT/assets/stages/Ending.solution; stage=Maps/Easy/Stage01.tmq; }
  frames=$(sed -n 's/^#[ \t]*frames[ \t]*\([0-9]*\).*/\1/p' "$sol" | head -n 1)
  frames=${frames:-6000}
  set -- --headless --frames "$frames" --trace
  mkdir -p "$out/$level-$name"
  # Each run in a game folder of its own: the runs go on side by side, and what one saves
  # (the cleared stages, the scores, the first start's settings) must not change what another
  # one shows.
  private "$LINUX_GAME" "$out/$level-$name/linux-game" "olv2 librzp2.so"
  private "$WIN_GAME" "$out/$level-$name/win-game" "olv2.exe librzp2.dll SDL2.dll SDL2_mixer.dll"
  LINUX_GAME=$out/$level-$name/linux-game WIN_GAME=$out/$level-$name/win-game
  if [ -n "$shots" ]; then
    mkdir -p "$out/$level-$name/linux" "$out/$level-$name/win"
    (cd "$LINUX_GAME" && ./olv2 "$@" --shot "$out/$level-$name/linux" --shot-every "$shots" --script "$sol" "$stage") \
      > "$out/$level-$name/linux.txt" 2>&1 || true
    (cd "$WIN_GAME" && "$WINE" ./olv2.exe "$@" --shot "$(winpath "$out/$level-$name/win")" --shot-every "$shots" \
      --script "$(winpath "$sol")" "$(winpath "$WIN_GAME/$stage")") > "$out/$level-$name/win.txt" 2>&1 || true
  else
    (cd "$LINUX_GAME" && ./olv2 "$@" --script "$sol" "$stage") > "$out/$level-$name/linux.txt" 2>&1 || true
    (cd "$WIN_GAME" && "$WINE" ./olv2.exe "$@" --script "$(winpath "$sol")" "$(winpath "$WIN_GAME/$stage")") \
      > "$out/$level-$name/win.txt" 2>&1 || true
  fi
  tr -d '\r' < "$out/$level-$name/win.txt" > "$out/$level-$name/win.lf"
  if ! grep -q "goal" "$out/$level-$name/linux.txt"; then echo "FAIL stage $level $name: no goal on Linux"; exit 0; fi
  if ! cmp -s "$out/$level-$name/linux.txt" "$out/$level-$name/win.lf"; then
    echo "FAIL stage $level $name: the Windows trace differs"
    diff "$out/$level-$name/linux.txt" "$out/$level-$name/win.lf" | head -n 5
    exit 0
  fi
  if [ -n "$shots" ]; then
    n=$(ls "$out/$level-$name/linux" | wc -l)
    if [ "$n" -lt 2 ] || ! diff -rq "$out/$level-$name/linux" "$out/$level-$name/win" >/dev/null; then
      echo "FAIL stage $level $name: the Windows frames differ ($n frames on Linux)"
      exit 0
    fi
    echo "ok   stage $level $name: trace and $n frames identical"
  else
    echo "ok   stage $level $name: trace identical"
  fi
  exit 0
fi

LINUX=${1:-build}
WIN=${2:-build-win}
case $LINUX in /*) ;; *) LINUX=$ROOT/$LINUX ;; esac
case $WIN in /*) ;; *) WIN=$ROOT/$WIN ;; esac
export LINUX_GAME=$LINUX/game WIN_GAME=$WIN/game
JOBS=${JOBS:-2}
WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo "$(dirname "$WINE")/wineserver")
[ -x "$WINE" ] || { echo "test-windows: wine64 is missing (scripts/deps.sh windows)" >&2; exit 1; }
[ -x "$LINUX_GAME/olv2" ] && [ -f "$WIN_GAME/olv2.exe" ] || { echo "test-windows: build both games first (make windows)" >&2; exit 1; }
export WINE
WORK=$(mktemp -d /tmp/olv2-wintest.XXXXXX)
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY || true
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# The Linux game runs in a game folder of this test's own (the program, the data set linked,
# a portable marker, no saves yet), so that settings other tests left in the build's game
# folder (music or goal sound off, bindings, language) change nothing here: both systems
# start from the first start's files.
own=$WORK/linux-game-own
mkdir -p "$own"
cp "$LINUX_GAME/olv2" "$LINUX_GAME/librzp2.so" "$own/"
for d in Bmp Dat Icons Maps Midi Music Wav; do ln -s "$LINUX_GAME/$d" "$own/$d"; done
: > "$own/portable"
LINUX_GAME=$own
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "ok   $*"; }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }

APPDATA_DIR=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Tarvelo2
"$WINE" wineboot -i >/dev/null 2>&1 || true

# The library's suite and its export table.
if (cd "$WIN_GAME" && "$WINE" ./test_rzp.exe --gtest_brief=1) > "$WORK/rzp.txt" 2>&1; then
  ok "librzp2 suite under Wine: $(grep -a 'PASSED' "$WORK/rzp.txt" | tr -d '\r' | head -n 1)"
else
  fail "librzp2 suite under Wine"; tail -n 20 "$WORK/rzp.txt"
fi
exports=$(x86_64-w64-mingw32-objdump -p "$WIN_GAME/librzp2.dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/\]/ { print $NF }' | grep -v Table | LC_ALL=C sort | tr '\n' ' ')
want="AddBmpToRZP CalcRZPSize CompressBmpFile CreateBmpFile ExpandToMemory GetBmpInfoHeader GetOrgName GetPalEntryPE GetPaletteEntry GetRZPInfo SetOrgName SetPaletteEntry "
if [ "$exports" = "$want" ]; then ok "librzp2.dll exports exactly the twelve functions"; else fail "librzp2.dll exports: $exports"; fi

# The tools: every stage built by tmqtool.exe as by tmqtool, checked, and rzptool round trips.
mkdir -p "$WORK/tmq"
bad=""
for text in "$ROOT"/assets/stages/*/Stage[0-9][0-9].txt; do
  level=$(basename "$(dirname "$text")")
  name=$(basename "$text" .txt)
  (cd "$WIN_GAME" && "$WINE" ./tmqtool.exe build "$(winpath "$text")" "$(winpath "$WORK/tmq/$level$name.tmq")") >/dev/null 2>&1 || true
  cmp -s "$WORK/tmq/$level$name.tmq" "$LINUX_GAME/Maps/$level/$name.tmq" || bad="$bad $level/$name"
done
[ -z "$bad" ] && ok "tmqtool.exe builds every stage as on Linux" || fail "tmqtool.exe builds differently:$bad"
if (cd "$WIN_GAME" && "$WINE" ./tmqtool.exe check --game . "$(winpath "$ROOT/assets/stages/Easy/Stage01.txt")") >"$WORK/check.txt" 2>&1; then
  ok "tmqtool.exe check passes a stage"
else
  fail "tmqtool.exe check"; cat "$WORK/check.txt"
fi
mkdir -p "$WORK/rzp"
(cd "$WORK/rzp" && "$LINUX/tools/rzptool" extract "$LINUX_GAME/Bmp/Wnd.rzp" 0 a.bmp >/dev/null &&
  "$LINUX/tools/rzptool" extract "$LINUX_GAME/Bmp/Wnd.rzp" 1 b.bmp >/dev/null &&
  "$LINUX/tools/rzptool" pack linux.rzp a.bmp b.bmp >/dev/null) 2>/dev/null || true
(cd "$WORK/rzp" && "$WINE" "$(winpath "$WIN_GAME/rzptool.exe")" pack win.rzp a.bmp b.bmp >/dev/null 2>&1 &&
  "$WINE" "$(winpath "$WIN_GAME/rzptool.exe")" pack win.rzp a.bmp b.bmp >/dev/null 2>&1 &&
  "$WINE" "$(winpath "$WIN_GAME/rzptool.exe")" extract win.rzp 1 b2.bmp >/dev/null 2>&1 &&
  "$WINE" "$(winpath "$WIN_GAME/rzptool.exe")" list win.rzp > list.txt 2>&1) || true
if [ -s "$WORK/rzp/linux.rzp" ] && cmp -s "$WORK/rzp/linux.rzp" "$WORK/rzp/win.rzp" && cmp -s "$WORK/rzp/b.bmp" "$WORK/rzp/b2.bmp" &&
  grep -q "2 images" "$WORK/rzp/list.txt" && [ "$(ls -A "$WORK/rzp" | grep -c '^\.')" = 0 ]; then
  ok "rzptool.exe packs (over an existing container), lists and extracts as on Linux"
else
  fail "rzptool.exe round trip"; ls -la "$WORK/rzp"; cat "$WORK/rzp/list.txt" 2>/dev/null || true
fi

# rzptool's leftovers on Windows, where no advisory lock tells a writer at work: a pack held in
# the sync of its container (tests/windows/slow_sync.c, preloaded into Wine) keeps its work
# folder from a second pack's clean-up, while a work folder and a writer's temporary nobody
# holds (planted as a killed run leaves them) are removed by the next pack and add; once the
# held pack is killed, the next pack removes its folder too.
if cc -shared -fPIC -O2 -o "$WORK/slow_sync.so" "$ROOT/tests/windows/slow_sync.c" -ldl 2>"$WORK/cc.txt"; then
  rz() { (cd "$WORK/rzp" && "$WINE" "$(winpath "$WIN_GAME/rzptool.exe")" "$@") >/dev/null 2>&1; }
  rm -f "$WORK/pack-held" "$WORK/pack-held.pid"
  (cd "$WORK/rzp" && LD_PRELOAD=$WORK/slow_sync.so SLOW_SYNC_MATCH=container.rzp SLOW_SYNC_MARK=$WORK/pack-held \
    "$WINE" "$(winpath "$WIN_GAME/rzptool.exe")" pack held.rzp a.bmp) >/dev/null 2>&1 &
  heldpack=$!
  i=0
  while [ ! -s "$WORK/pack-held.pid" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
  heldpid=$(cat "$WORK/pack-held.pid" 2>/dev/null || true)
  heldwork=$(sed -n 's|.*/\(\.rzptool-[A-Za-z0-9]\{6\}\)/.*|\1|p' "$WORK/pack-held" 2>/dev/null || true)
  mkdir -p "$WORK/rzp/.rzptool-Ab12cd"
  cp "$WORK/rzp/a.bmp" "$WORK/rzp/.rzptool-Ab12cd/container.rzp"
  echo half >"$WORK/rzp/.other.rzp.rzp-Zz99yy.tmp"
  rz pack other.rzp a.bmp && rz add other.rzp b.bmp || true
  kept=no
  [ -n "$heldwork" ] && [ -d "$WORK/rzp/$heldwork" ] && kept=yes
  planted=$(ls -A "$WORK/rzp" | grep -c -e '^\.rzptool-Ab12cd$' -e '^\.other\.rzp\.rzp-' || true)
  [ -n "$heldpid" ] && kill -9 "$heldpid" 2>/dev/null
  wait $heldpack || true
  rz pack third.rzp a.bmp || true
  left=$(ls -A "$WORK/rzp" | grep '^\.' | tr '\n' ' ' || true)
  if [ "$kept" = yes ] && [ "$planted" = 0 ] && [ -z "$left" ]; then
    ok "rzptool.exe's leftovers: a held pack's folder ($heldwork) kept, unheld ones removed, the killed pack's by the next pack"
  else
    fail "rzptool.exe's leftovers (held '$heldwork' kept: $kept; planted ones left: $planted; left at the end: $left)"
    ls -la "$WORK/rzp"
  fi
  rm -f "$WORK/rzp/other.rzp" "$WORK/rzp/third.rzp"
else
  fail "the sync-holding library does not compile"; cat "$WORK/cc.txt"
fi

# Every stage solution on both systems, the listed ones with their frames.
{
  for s in "$ROOT"/assets/stages/*/Stage[0-9][0-9].solution; do
    level=$(basename "$(dirname "$s")")
    name=$(basename "$s" .solution)
    case "$level/$name" in Easy/Stage01 | Normal/Stage05 | Hard/Stage10) echo "$level $name 25" ;; *) echo "$level $name" ;; esac
  done
  [ -f "$ROOT/assets/stages/Ending.solution" ] && echo "Ending Ending"
} > "$WORK/stages.txt"
mkdir -p "$WORK/stages"
xargs -P "$JOBS" -L 1 "$0" --stage "$WORK/stages" < "$WORK/stages.txt" > "$WORK/stages.log" 2>&1 || true
sort "$WORK/stages.log" | grep -E '^(ok|FAIL)' | while read -r word rest; do echo "$word $rest"; done
passed=$((passed + $(grep -c '^ok ' "$WORK/stages.log" || true)))
failed=$((failed + $(grep -c '^FAIL' "$WORK/stages.log" || true)))
want=$(wc -l < "$WORK/stages.txt")
got=$(grep -cE '^(ok|FAIL)' "$WORK/stages.log" || true)
[ "$got" = "$want" ] || fail "only $got of $want stage runs reported"

# The opening: frames 1..700, every 20th, byte-identical.
mkdir -p "$WORK/open/linux" "$WORK/open/win"
(cd "$LINUX_GAME" && ./olv2 --headless --frames 700 --shot "$WORK/open/linux" --shot-every 20) >/dev/null 2>&1 || true
(cd "$WIN_GAME" && "$WINE" ./olv2.exe --headless --frames 700 --shot "$(winpath "$WORK/open/win")" --shot-every 20) >/dev/null 2>&1 || true
n=$(ls "$WORK/open/linux" | wc -l)
if [ "$n" -ge 30 ] && diff -rq "$WORK/open/linux" "$WORK/open/win" >/dev/null; then
  ok "the opening: $n frames byte-identical"
else
  fail "the opening's frames differ ($n on Linux, $(ls "$WORK/open/win" | wc -l) on Windows)"
fi

# Recordings cross between the systems.
session=$ROOT/tests/platform/headless/session.txt
(cd "$WIN_GAME" && "$WINE" ./olv2.exe --headless --script "$(winpath "$session")" --frames 700 --trace \
  --record "$(winpath "$WORK/win.rec")") 2>/dev/null | tr -d '\r' > "$WORK/win-rec.txt" || true
(cd "$LINUX_GAME" && ./olv2 --headless --replay "$WORK/win.rec" --trace) > "$WORK/linux-replay.txt" 2>&1 || true
if [ "$(wc -l < "$WORK/win-rec.txt")" -ge 5 ] && cmp -s "$WORK/win-rec.txt" "$WORK/linux-replay.txt" && ! grep -q "$(printf '\r')" "$WORK/win.rec"; then
  ok "a recording made on Windows (LF lines) replays on Linux"
else
  fail "a recording made on Windows does not replay on Linux"; diff "$WORK/win-rec.txt" "$WORK/linux-replay.txt" | head -n 5
fi
(cd "$LINUX_GAME" && ./olv2 --headless --script "$session" --frames 700 --trace --record "$WORK/linux.rec") > "$WORK/linux-rec.txt" 2>/dev/null || true
sed 's/$/\r/' "$WORK/linux.rec" > "$WORK/linux-crlf.rec"
(cd "$WIN_GAME" && "$WINE" ./olv2.exe --headless --replay "$(winpath "$WORK/linux-crlf.rec")" --trace) 2>&1 | tr -d '\r' > "$WORK/win-replay.txt" || true
if [ "$(wc -l < "$WORK/linux-rec.txt")" -ge 5 ] && cmp -s "$WORK/linux-rec.txt" "$WORK/win-replay.txt"; then
  ok "a recording made on Linux (here with CR LF lines) replays on Windows"
else
  fail "a recording made on Linux does not replay on Windows"; diff "$WORK/linux-rec.txt" "$WORK/win-replay.txt" | head -n 5
fi

# The stage editor, driven headless by the editor session's script (a stage built from empty,
# won in test play, saved, shared as a link) in game folders of their own: the same trace,
# stage, solution and link on both systems. Then that link pasted on the title (Ctrl+V, the
# script's clipboard) opens its test play, won by its solution, with the same trace.
editor=$ROOT/tests/scenes/editor/build_and_win.txt
private "$LINUX_GAME" "$WORK/editor/linux" "olv2 librzp2.so"
private "$WIN_GAME" "$WORK/editor/win" "olv2.exe librzp2.dll SDL2.dll SDL2_mixer.dll"
(cd "$WORK/editor/linux" && ./olv2 --headless --frames 2200 --trace --script "$editor") > "$WORK/editor/linux.txt" 2>&1 || true
(cd "$WORK/editor/win" && "$WINE" ./olv2.exe --headless --frames 2200 --trace --script "$(winpath "$editor")") 2>&1 |
  tr -d '\r' > "$WORK/editor/win.txt" || true
same=1
for f in MyStage01.tmq MyStage01.solution MyStageLink.txt; do
  [ -s "$WORK/editor/linux/$f" ] && cmp -s "$WORK/editor/linux/$f" "$WORK/editor/win/$f" || same=0
done
if grep -q goal "$WORK/editor/linux.txt" && cmp -s "$WORK/editor/linux.txt" "$WORK/editor/win.txt" && [ $same = 1 ]; then
  ok "the editor session: the trace, the stage, its solution and its link as on Linux ($(wc -c < "$WORK/editor/win/MyStageLink.txt") bytes of link)"
else
  fail "the editor session differs on Windows (files the same: $same)"; diff "$WORK/editor/linux.txt" "$WORK/editor/win.txt" | head -n 5
fi
{
  printf 'wait scene 1\n+60 clipboard %s\n+62 down Ctrl\n+64 press V\n+64 up Ctrl\n' \
    "$(head -n 1 "$WORK/editor/win/MyStageLink.txt" 2>/dev/null || true)"
  cat "$WORK/editor/win/MyStage01.solution" 2>/dev/null || true
} > "$WORK/editor/paste.txt"
(cd "$WORK/editor/linux" && ./olv2 --headless --frames 2000 --trace --script "$WORK/editor/paste.txt") > "$WORK/editor/paste-linux.txt" 2>&1 || true
(cd "$WORK/editor/win" && "$WINE" ./olv2.exe --headless --frames 2000 --trace --script "$(winpath "$WORK/editor/paste.txt")") 2>&1 |
  tr -d '\r' > "$WORK/editor/paste-win.txt" || true
if grep -q "stage link .* with a solution" "$WORK/editor/paste-win.txt" && grep -q goal "$WORK/editor/paste-win.txt" &&
  cmp -s "$WORK/editor/paste-linux.txt" "$WORK/editor/paste-win.txt"; then
  ok "the editor's link pasted on the title: its test play won by its solution, as on Linux"
else
  fail "the pasted link on Windows"; diff "$WORK/editor/paste-linux.txt" "$WORK/editor/paste-win.txt" | head -n 5
fi

# The player's files in %APPDATA%\Tarvelo2: the first start's settings, then the options
# scene's BGM switched off and saved over them. A headless run keeps its files in a
# temporary folder unless --save-dir names one, so these runs name the per-user folder; that
# the game takes that folder by itself is shown by the windowed run below, whose log lands
# there.
saves="--save-dir $(winpath "$APPDATA_DIR")"
options=$WORK/options.txt
printf 'wait scene 1\n+120 press Down\n+20 press Enter\nwait scene 3\n+60 press Enter\n+30 press Escape\nwait scene 1\n' > "$options"
rm -rf "$APPDATA_DIR"
(cd "$WIN_GAME" && "$WINE" ./olv2.exe $saves --headless --frames 1200 --script "$(winpath "$options")") >/dev/null 2>&1 || true
if grep -q "BGM     = 0" "$APPDATA_DIR/Olv2Cfg.ini" 2>/dev/null && [ -f "$APPDATA_DIR/Olv2Ext.ini" ] && [ ! -e "$WIN_GAME/Olv2Cfg.ini" ]; then
  ok "a changed setting replaces the first start's in %APPDATA%\\Tarvelo2"
else
  fail "the settings did not land in %APPDATA%\\Tarvelo2"; ls -la "$APPDATA_DIR" 2>&1 | head
fi
# A cleared stage's result: the high scores and the password line land there too, byte for
# byte as the Linux game writes them.
cp -R "$LINUX_GAME" "$WORK/linux-game"
rm -f "$WORK/linux-game/Score.dat" "$WORK/linux-game/Password.txt"
result=$ROOT/tests/windows/result_session.txt
(cd "$WORK/linux-game" && ./olv2 --headless --frames 6000 --script "$result") >/dev/null 2>&1 || true
(cd "$WIN_GAME" && "$WINE" ./olv2.exe $saves --headless --frames 6000 --script "$(winpath "$result")") >/dev/null 2>&1 || true
if [ -s "$WORK/linux-game/Score.dat" ] && cmp -s "$WORK/linux-game/Score.dat" "$APPDATA_DIR/Score.dat" &&
  cmp -s "$WORK/linux-game/Password.txt" "$APPDATA_DIR/Password.txt"; then
  ok "a cleared stage's high scores and password line in %APPDATA%\\Tarvelo2, as on Linux"
else
  fail "the result of a cleared stage"; ls -la "$APPDATA_DIR" "$WORK/linux-game" | grep -E 'Score|Password'
fi
# Killed in the middle of a save: a library preloaded into Wine (tests/windows/slow_sync.c)
# holds the sync of the settings' temporary, written and not yet in place; the settings are a
# read-change-write, so the first game holds the folder's lock file too. A second game's save
# of the settings waits for that lock: while the first is held the file stays as it was and
# the second keeps running. Then the first alone is killed: its lock ends with it, and the
# second's save goes ahead, removes the killed save's temporary and writes its change. The
# game starts again, and its save changes the setting back.
held_ok=0
if cc -shared -fPIC -O2 -o "$WORK/slow_sync.so" "$ROOT/tests/windows/slow_sync.c" -ldl 2>"$WORK/cc.txt"; then
  before=$(tr -d '\r' < "$APPDATA_DIR/Olv2Cfg.ini")  # BGM = 0 from the case above
  rm -f "$WORK/held" "$WORK/held.pid"
  (cd "$WIN_GAME" && LD_PRELOAD=$WORK/slow_sync.so SLOW_SYNC_MATCH=Olv2Cfg.ini. SLOW_SYNC_MARK=$WORK/held \
    "$WINE" ./olv2.exe $saves --headless --frames 1200 --script "$(winpath "$options")") >/dev/null 2>&1 &
  first=$!
  i=0
  while [ ! -s "$WORK/held.pid" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
  held=$(sed 's|.*/||' "$WORK/held" 2>/dev/null || true)
  heldpid=$(cat "$WORK/held.pid" 2>/dev/null || true)
  (cd "$WIN_GAME" && "$WINE" ./olv2.exe $saves --headless --frames 1200 --script "$(winpath "$options")") >/dev/null 2>&1 &
  second=$!
  sleep 3
  during=$(tr -d '\r' < "$APPDATA_DIR/Olv2Cfg.ini")
  [ -n "$held" ] && [ -f "$APPDATA_DIR/$held" ] && [ "$during" = "$before" ] && kill -0 $second 2>/dev/null && held_ok=1
  [ -n "$heldpid" ] && kill -9 "$heldpid" 2>/dev/null
  wait $second || true
  after_kill=$(tr -d '\r' < "$APPDATA_DIR/Olv2Cfg.ini")
  wait $first || true
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  (cd "$WIN_GAME" && "$WINE" ./olv2.exe $saves --headless --frames 1200 --trace --script "$(winpath "$options")") 2>/dev/null |
    tr -d '\r' > "$WORK/again.txt" || true
  third=$(tr -d '\r' < "$APPDATA_DIR/Olv2Cfg.ini")
  if [ $held_ok = 1 ] && [ "$after_kill" != "$before" ] && [ ! -e "$APPDATA_DIR/$held" ] && [ "$third" = "$before" ] &&
    grep -q "scene 3" "$WORK/again.txt"; then
    ok "killed in the middle of a save: a second game's change waited for the held one's lock, then removed its temporary ($held) and was saved whole; the game starts again"
  else
    fail "killed in the middle of a save (held '$held', ok $held_ok)"; ls -la "$APPDATA_DIR"
    printf 'before: %s\nwhile held: %s\nafter the kill: %s\nthird: %s\n' "$before" "$during" "$after_kill" "$third"
  fi
else
  fail "the sync-holding library does not compile"; cat "$WORK/cc.txt"
fi

# The zip unpacked into a folder with a Japanese name: the script and the frames given as
# drive-letter paths; with the portable marker the game keeps its files in that folder.
JP="$WORK/ゲーム フォルダ"
rm -rf "$APPDATA_DIR"  # the first start's settings again (music on, as on Linux)
mkdir -p "$JP"
zip=$(ls "$WIN"/tarvelo2-*-win64.zip 2>/dev/null | head -n 1)
if [ -n "$zip" ] && unzip -q "$zip" -d "$JP"; then
  mv "$JP/Tarvelo2" "$JP/game"
else
  fail "no zip in $WIN to unpack (make windows)"
  cp -R "$WIN_GAME" "$JP/game"
fi
cp "$ROOT/assets/stages/Easy/Stage02.solution" "$JP/台本.txt"
: > "$JP/game/portable"
(cd "$LINUX_GAME" && ./olv2 --headless --frames 2000 --trace --script "$ROOT/assets/stages/Easy/Stage02.solution" Maps/Easy/Stage02.tmq) > "$WORK/jp-linux.txt" 2>&1 || true
(cd "$WORK" && "$WINE" "$(winpath "$JP/game/olv2.exe")" --headless --frames 2000 --trace --script "$(winpath "$JP/台本.txt")" \
  --shot "$(winpath "$JP")" --shot-every 500 "$(winpath "$JP/game/Maps/Easy/Stage02.tmq")") 2>&1 | tr -d '\r' > "$WORK/jp-win.txt" || true
if grep -q goal "$WORK/jp-win.txt" && cmp -s "$WORK/jp-linux.txt" "$WORK/jp-win.txt" && ls "$JP"/frame*.png >/dev/null 2>&1; then
  ok "the zip in a folder named in Japanese, with drive-letter --script and --shot paths"
else
  fail "the Japanese folder"; diff "$WORK/jp-linux.txt" "$WORK/jp-win.txt" | head -n 5
fi
if [ -f "$JP/game/Olv2Cfg.ini" ] && [ ! -e "$APPDATA_DIR/Olv2Cfg.ini" ]; then
  ok "portable: the settings beside the program, none in %APPDATA%"
else
  fail "portable mode"; ls "$JP/game" "$APPDATA_DIR" 2>&1 | head
fi

# The window under Xvfb: the title shows (a screenshot of many colours) after the opening.
# Started as from the desktop (`start`: no standard handles), the program writes what it
# says on stderr (here --verbose's account of how the window shows frames) to olv2.log
# beside the saves.
# The Wine server of the headless runs holds a desktop without a display: it is ended first.
if command -v Xvfb >/dev/null && command -v import >/dev/null; then
  shot=${OLV2_WINDOWS_SCREENSHOT:-$WORK/window.png}
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  rm -f "$APPDATA_DIR/olv2.log"
  # The sound goes to a file through SDL's disk driver: the logo tune, decoded from its Ogg
  # file by the Windows build's SDL_mixer, must be heard in it.
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$(winpath "$WORK/window-audio.raw")" "$ROOT/scripts/with-xvfb.sh" -s 1024x768x24 sh -c "
    '$WINE' start /unix '$WIN_GAME/olv2.exe' --verbose; sleep 24; import -window root '$shot'; '$WINESERVER' -k" \
    >/dev/null 2>&1 || true
  colours=$(identify -format '%k' "$shot" 2>/dev/null || echo 0)
  if [ "$colours" -ge 64 ]; then ok "the windowed game under Xvfb: $colours colours on the screen ($shot)"; else fail "the windowed game shows $colours colours"; fi
  peak=$(od -An -v -t d2 -w2 "$WORK/window-audio.raw" 2>/dev/null | awk '{v = $1 < 0 ? -$1 : $1; if (v > p) p = v} END {print p + 0}')
  if [ "${peak:-0}" -gt 1000 ]; then ok "the windowed game plays its music (the logo tune from Music/Logo.ogg, peak $peak)"; else fail "the windowed game made no sound (peak ${peak:-none})"; fi
  if grep -q "^video: " "$APPDATA_DIR/olv2.log" 2>/dev/null; then
    ok "without a console stderr goes to %APPDATA%\\Tarvelo2\\olv2.log"
  else
    fail "no olv2.log beside the saves"; ls -la "$APPDATA_DIR"
  fi
  # The first start takes the user's interface language: English for the C locale above,
  # Japanese for a Japanese one (Wine's interface language follows LC_ALL).
  first_en=$(sed -n 's/^language *= *//p' "$APPDATA_DIR/Olv2Ext.ini" 2>/dev/null | tr -d '\r')
  rm -rf "$APPDATA_DIR"
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  LC_ALL=ja_JP.UTF-8 SDL_AUDIODRIVER=dummy "$ROOT/scripts/with-xvfb.sh" -s 1024x768x24 sh -c "
    '$WINE' start /unix '$WIN_GAME/olv2.exe'; sleep 12; '$WINESERVER' -k" >/dev/null 2>&1 || true
  first_ja=$(sed -n 's/^language *= *//p' "$APPDATA_DIR/Olv2Ext.ini" 2>/dev/null | tr -d '\r')
  if [ "$first_en" = en ] && [ "$first_ja" = ja ]; then
    ok "the first start takes the interface language (en for C, ja for ja_JP)"
  else
    fail "the first start's language: '$first_en' for C, '$first_ja' for ja_JP"
  fi
  # The desktop's clipboard in the Windows build: Wine hands the X clipboard to the game's SDL,
  # and Ctrl+V on the title (typed by xdotool) refuses a word and opens a stage link.
  if command -v xdotool >/dev/null && command -v xclip >/dev/null; then
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    link=$("$LINUX/tools/tmqtool" link "$LINUX_GAME/Maps/Easy/Stage01.tmq" 2>/dev/null || true)
    private "$WIN_GAME" "$WORK/paste-win" "olv2.exe librzp2.dll SDL2.dll SDL2_mixer.dll"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
      (cd "$1" && "$WINE" ./olv2.exe --trace > "$2" 2>/dev/null) &
      for i in $(seq 1 100); do grep -q "scene 0" "$2" 2>/dev/null && break; sleep 0.3; done
      sleep 2
      w=$(xdotool search --name "^Tarvelo2\$" 2>/dev/null | head -n 1)
      for i in $(seq 1 40); do grep -q "scene 1" "$2" && break; xdotool key --window "$w" Return; sleep 0.5; done
      sleep 2
      printf %s hello | xclip -selection clipboard -i
      xdotool key --window "$w" ctrl+v
      sleep 2
      printf %s "https://example.org/tarvelo2/#s=$3" | xclip -selection clipboard -i
      xdotool key --window "$w" ctrl+v
      sleep 3
      "$4" -k' sh "$WORK/paste-win" "$WORK/paste-win.txt" "$link" "$WINESERVER" >/dev/null 2>&1 || true
    tr -d '\r' < "$WORK/paste-win.txt" > "$WORK/paste-win.lf" 2>/dev/null || true
    if [ -n "$link" ] && grep -q " paste refused: " "$WORK/paste-win.lf" && grep -q " stage link [0-9]* bytes crc [0-9a-f]*$" "$WORK/paste-win.lf" &&
      grep -q " scene 2$" "$WORK/paste-win.lf"; then
      ok "the clipboard in a window: Ctrl+V refuses a word and opens a stage link ($(grep -c ' scene ' "$WORK/paste-win.lf") scene changes)"
    else
      fail "the clipboard in a window"; tail -n 5 "$WORK/paste-win.lf" 2>/dev/null || true
    fi
  else
    fail "the clipboard test needs xdotool and xclip (scripts/deps.sh)"
  fi
else
  fail "the window test needs Xvfb and ImageMagick (scripts/deps.sh)"
fi

echo "test-windows: $passed passed, $failed failed"
[ "$failed" = 0 ]
