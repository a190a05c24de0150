#!/usr/bin/env bash
# The game picker in the window: candil --ui window --library LIB with no game and no
# base.i in its folder, on a virtual display (with_xvfb.sh). The library holds two
# games after the bundled adventure: a folder, and a .zip with a picture at its first
# location. The window must show the golden picker (the thumbnails included); Down
# twice and Enter start the .zip, whose first screen is the second golden image, and
# F12 writes beside its saved games; closing the window ends the program with 0.
# Skips (77) without xdotool or a display.
#   game_picker_window_test.sh CANDIL X_WINDOW WINDOW_GAMES_DIR GOLDEN_DIR
set -u
. "$(dirname "$0")/../frontends/window/display/candil_window.sh"
candil=$(realpath "$1") x_window=$2 games=$3 golden=$4
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/juegos" "$work/empty" "$work/datos"
cp -r "$games/texto" "$work/juegos/1_cueva"
(cd "$games/dibujo" && python3 -c 'import sys, zipfile, os
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for name in sorted(os.listdir(".")):
        z.write(name)' "$work/juegos/2_dibujo.zip")
(cd "$work/empty" && XDG_DATA_HOME="$work/datos" XDG_CONFIG_HOME="$work/config" \
   XDG_STATE_HOME="$work/state" exec "$candil" --ui window --aspect off \
   --clock 12:00:00.00 --library "$work/juegos") &
candil_pid=$!
find_candil_window
"$x_window" capture "$window" "$golden/picker.png" 45 || fail "the window does not show the picker"
xdotool key --delay 30 Down Down Return
"$x_window" capture "$window" "$golden/picker_game.png" 45 || fail "the chosen game did not start"
# The .zip is written in the player's own folder for it, and so are F12's pictures.
xdotool key F12
for _ in $(seq 50); do
  [ -n "$(find "$work/datos" -name 'candil-0001.png')" ] && break
  sleep 0.2
done
[ -n "$(find "$work/datos" -name 'candil-0001.png')" ] ||
  fail "F12 wrote no picture where the picked game's writes go"
close_candil_window
[ -z "$(ls -A "$work/empty")" ] || { echo "files appeared where candil was started"; exit 1; }
exit 0
