#!/usr/bin/env bash
# The game picker in the window showing a preservation copy by its record: the record's
# title, its author and year under it, and its cover (here the bundled adventure's title
# picture, which ficha.txt names) as the thumbnail, not the first location's picture.
# On a virtual display (with_xvfb.sh); skips (77) without xdotool or a display.
#   game_picker_record_window_test.sh CANDIL X_WINDOW WINDOW_GAMES_DIR BUNDLED_DIR GOLDEN_DIR
set -u
. "$(dirname "$0")/../frontends/window/display/candil_window.sh"
candil=$(realpath "$1") x_window=$2 games=$3 bundled=$4 golden=$5
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/juegos" "$work/empty" "$work/datos" "$work/state/candil"
# A player who has been told of F1 already: its word would stand over the picker.
printf 'x = 0\ny = 0\nwidth = 640\nheight = 400\nhelp-told = true\n' >"$work/state/candil/window.ini"
cp -r "$games/dibujo" "$work/dibujo"
cp "$bundled/portada.gif" "$work/dibujo/tapa.gif"
printf 'titulo: El dibujo, con ficha\nautor: Ana Pérez\naño: 1992\nportada: tapa.gif\n' \
  >"$work/dibujo/ficha.txt"
XDG_DATA_HOME="$work/datos" "$candil" --preserve "$work/dibujo" "$work/juegos/dibujo" >/dev/null ||
  { echo "--preserve failed"; exit 1; }
(cd "$work/empty" && XDG_DATA_HOME="$work/datos" XDG_CONFIG_HOME="$work/config" \
   XDG_STATE_HOME="$work/state" exec "$candil" --ui window --aspect off \
   --clock 12:00:00.00 --library "$work/juegos") &
candil_pid=$!
find_candil_window
"$x_window" capture "$window" "$golden/picker_record.png" 45 ||
  fail "the window does not show the record's title, author and cover"
close_candil_window
exit 0
