#!/usr/bin/env bash
# The game picker in the window, at the window's first size (640x480): candil --ui window
# --library LIB with no game and no base.i in its folder, on a virtual display
# (with_xvfb.sh). The library holds two games after the bundled adventure: a folder, and
# a .zip with a picture at its first location. The window must show the golden picker,
# its header, help and every entry's rows whole. Down twice and Enter play the .zip in
# the program started again for it: its window takes the picker's place (the picker's
# closes once the game's is up), shows the second golden image, and F12 writes beside
# its saved games. Closing the game's window brings
# the picker back where the game's window was, the game still chosen; Up twice shows the
# first picture again, and Esc ends the program with the game's status, 0.
# Skips (77) without xdotool or a display.
#   game_picker_window_test.sh CANDIL X_WINDOW WINDOW_GAMES_DIR GOLDEN_DIR
set -u
. "$(dirname "$0")/../frontends/window/display/candil_window.sh"
candil=$(realpath "$1") x_window=$2 games=$3 golden=$4
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

picker_pid=
work=$(mktemp -d)
trap 'kill "$picker_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/juegos" "$work/empty" "$work/datos" "$work/state/candil"
# A player who has been told of F1 already: its word would stand over the picker.
printf 'x = 0\ny = 0\nwidth = 640\nheight = 480\nhelp-told = true\n' >"$work/state/candil/window.ini"
cp -r "$games/texto" "$work/juegos/1_cueva"
(cd "$games/dibujo" && python3 -c 'import sys, zipfile, os
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for name in sorted(os.listdir(".")):
        z.write(name)' "$work/juegos/2_dibujo.zip")
(cd "$work/empty" && XDG_DATA_HOME="$work/datos" XDG_CONFIG_HOME="$work/config" \
   XDG_STATE_HOME="$work/state" exec "$candil" --ui window \
   --clock 12:00:00.00 --library "$work/juegos") &
picker_pid=$!
candil_pid=$picker_pid
find_candil_window
"$x_window" capture "$window" "$golden/picker.png" 45 || fail "the window does not show the picker"
place() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }
xdotool windowmove --sync "$window" 40 30
picker_place=$(place "$window")
xdotool key --delay 30 Down Down Return

# The game's program, and its window where the picker's was. The picker's window goes
# only once the game's is up: there is never a moment with neither.
# A search can miss a window while another is being made or dropped: absent is absent
# twice running, and shown is shown at one of two searches running.
shown() { [ -n "$(xdotool search --onlyvisible --pid "$1" --name . 2>/dev/null)" ]; }
gone() { ! shown "$1" && sleep 0.02 && ! shown "$1"; }
game_pid=
for _ in $(seq 400); do
  [ -n "$game_pid" ] || game_pid=$(pgrep -P "$picker_pid" -n)
  gone "$picker_pid" && break
  sleep 0.05
done
gone "$picker_pid" || fail "the picker's window stays beside the game's"
[ -n "$game_pid" ] || fail "no program was started for the chosen game"
shown "$game_pid" || shown "$game_pid" ||
  fail "the picker's window closed before the game's was up"
candil_pid=$game_pid
find_candil_window
"$x_window" capture "$window" "$golden/picker_game.png" 45 || fail "the chosen game did not start"
[ "$(place "$window")" = "$picker_place" ] ||
  fail "the game's window opened at $(place "$window"), not at the picker's $picker_place"
# The .zip is written in the player's own folder for it, and so are F12's pictures.
xdotool key F12
for _ in $(seq 50); do
  [ -n "$(find "$work/datos" -name 'candil-0001.png')" ] && break
  sleep 0.2
done
[ -n "$(find "$work/datos" -name 'candil-0001.png')" ] ||
  fail "F12 wrote no picture where the picked game's writes go"
xdotool windowmove --sync "$window" 90 70
game_place=$(place "$window")
"$x_window" close "$window"
timeout 20 tail --pid="$game_pid" -f /dev/null || fail "the game did not end after the close"

# The picker again, where the game's window was left.
candil_pid=$picker_pid
find_candil_window
[ "$(place "$window")" = "$game_place" ] ||
  fail "the picker came back at $(place "$window"), not where the game's window was ($game_place)"
xdotool key --delay 30 Up Up
"$x_window" capture "$window" "$golden/picker.png" 45 || fail "the picker did not come back"
xdotool key Escape
timeout 20 tail --pid="$picker_pid" -f /dev/null || fail "candil did not end after Esc"
wait "$picker_pid"
status=$?
[ "$status" -eq 0 ] || fail "candil ended with status $status"
[ -z "$(ls -A "$work/empty")" ] || { echo "files appeared where candil was started"; exit 1; }
exit 0
