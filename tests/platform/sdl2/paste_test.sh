#!/bin/sh
# The desktop's clipboard in a real window: the game under a private Xvfb display reads the X
# clipboard through SDL when Ctrl+V is pressed on the title. A text that is no link is refused
# there (the title stays); a stage link inside a page address, made by tmqtool from Easy 1,
# opens its test play (the setup scene); before it, the editor's stage text exported lands on
# the X clipboard. Exits 77 (skipped) when Xvfb, xdotool or xclip is
# missing.
#   paste_test.sh GAME_DIR WORK_DIR TMQTOOL
set -u
game=$1
work=$2
tmqtool=$3
. "$(dirname "$0")/window_test.sh"
need_tools "xvfb, xdotool, xclip" Xvfb xdotool xclip
own_display 1024x768x24 "$@"
private_game
link=$("$tmqtool" link "$game/Maps/Easy/Stage01.tmq") || fail "tmqtool link"
cd "$work/game" || exit 1

game_pid=
trap 'kill $game_pid 2>/dev/null' EXIT
# clip TEXT: the X clipboard holds TEXT (xclip keeps it, in the background, until the next).
clip() { printf '%s' "$1" | xclip -selection clipboard -i; }
# seen PATTERN: waits up to 10 s for a trace line matching PATTERN.
seen() {
  for _ in $(seq 1 50); do
    grep -Eq "$1" "$work/trace.txt" && return 0
    sleep 0.2
  done
  return 1
}
SDL_AUDIODRIVER=dummy ./olv2 --trace >"$work/trace.txt" 2>"$work/stderr.txt" &
game_pid=$!
seen ' scene 0$' || fail "the game did not start: $(cat "$work/stderr.txt")"
window=$(xdotool search --pid $game_pid 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"
# Enter skips the opening; then the title fades in and waits for keys.
for _ in $(seq 1 40); do
  grep -q ' scene 1$' "$work/trace.txt" && break
  xdotool key --window "$window" Return
  sleep 0.5
done
seen ' scene 1$' || fail "no title: $(tail -3 "$work/trace.txt")"
sleep 1.5
clip "hello, world"
xdotool key --window "$window" ctrl+v
seen ' paste refused: ' || fail "a text that is no link was not refused: $(tail -3 "$work/trace.txt")"
# Into the editor (E), and its stage's text exported (E again): SDL writes it to the X
# clipboard, and the same text to the file in the game folder.
xdotool key --window "$window" e
seen ' scene 11$' || fail "no editor: $(tail -3 "$work/trace.txt")"
sleep 1.5
xdotool key --window "$window" e
for _ in $(seq 1 50); do
  [ -f "$work/game/MyStageText.txt" ] && break
  sleep 0.2
done
[ -f "$work/game/MyStageText.txt" ] || fail "the export left no MyStageText.txt: $(ls "$work/game")"
xclip -selection clipboard -o >"$work/clipboard.txt" 2>/dev/null
grep -q "^map$" "$work/clipboard.txt" && cmp -s "$work/clipboard.txt" "$work/game/MyStageText.txt" ||
  fail "the X clipboard does not hold the exported text: $(head -3 "$work/clipboard.txt")"
clip "https://example.org/tarvelo2/#s=$link"
xdotool key --window "$window" ctrl+v
seen ' stage link [0-9]+ bytes crc [0-9a-f]+$' || fail "the link on the clipboard was not opened: $(tail -3 "$work/trace.txt")"
seen ' scene 2$' || fail "no test play after the link: $(tail -3 "$work/trace.txt")"
grep -q ' scene 2$' "$work/trace.txt" && ! grep -B100 ' paste refused' "$work/trace.txt" | grep -q ' scene 2$' ||
  fail "the refused paste left the title"
echo "paste: $(grep -E ' paste refused| stage link' "$work/trace.txt" | tr '\n' ';')"
