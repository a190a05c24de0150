#!/usr/bin/env bash
# The bundled adventure in its window along its walkthrough's first 26 lines, compared
# with golden images: the first run's word about F1; "/" in the scrollback brought to
# the letter's clue, highlighted under the marker line; F1's help over the screen. A
# second run says nothing of F1 any more. Run on a virtual display by with_xvfb.sh;
# skips (status 77) without xdotool or a display.
#   scrollback_help_test.sh CANDIL X_WINDOW GAME_DIR GOLDEN_DIR
set -u
. "$(dirname "$0")/candil_window.sh"
candil=$1 x_window=$2 game=$3 golden=$4
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/.data" XDG_CONFIG_HOME="$work/.config" XDG_STATE_HOME="$work/.state"
mkdir "$work/game"
cp -r "$game"/. "$work/game"/
start() {
  LANGUAGE=en "$candil" --ui window --aspect off --clock 12:00:00.00 "$work/game" &
  candil_pid=$!
  find_candil_window
}

start
"$x_window" capture "$window" "$golden/first_run_tells_of_f1.png" 20 ||
  fail "the first run does not tell of F1"
# The walkthrough's lines, its empty ones answering the game's pauses: the keys wait in
# the window's queue until the game reads them.
sed -n '/^\* el recorrido entero/,/^$/p' "$game/pruebas.txt" | grep '^>' | head -n 26 |
  sed -E 's/^> ?//' >"$work/lines"
while IFS= read -r line; do
  [ -n "$line" ] && xdotool type --delay 20 "$line"
  xdotool key --delay 40 Return
done <"$work/lines"
xdotool key --delay 40 Prior
xdotool type --delay 40 "/toques"
xdotool key --delay 40 Return
"$x_window" capture "$window" "$golden/scrollback_finds_the_clue.png" 45 ||
  fail "the scrollback's search does not show the letter's clue"
xdotool key --delay 40 Escape F1
"$x_window" capture "$window" "$golden/help_over_the_screen.png" 20 ||
  fail "F1 does not show the help"
xdotool key --delay 40 x
close_candil_window
grep -q 'help-told = true' "$XDG_STATE_HOME/candil/window.ini" || fail "F1 told was not kept"

start
"$x_window" capture "$window" "$golden/second_run_says_nothing.png" 20 ||
  fail "the second run tells of F1 again"
close_candil_window
exit 0
