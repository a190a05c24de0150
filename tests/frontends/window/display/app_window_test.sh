#!/usr/bin/env bash
# candil --ui window on a game: types lines through the X keyboard (xdotool), compares
# the window with a golden image, closes the window as its close button would and
# expects the program to end with status 0. Run on a virtual display by with_xvfb.sh;
# skips (status 77) without xdotool or a display.
#   app_window_test.sh CANDIL X_WINDOW GAME_DIR GOLDEN.png LINE...
# CANDIL_OPTIONS: more options for candil (the window's look).
set -u
. "$(dirname "$0")/candil_window.sh"
candil=$1 x_window=$2 game=$3 golden=$4
shift 4
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
setxkbmap -layout es 2>/dev/null || { echo "setxkbmap -layout es failed"; exit 1; }

# The game runs in a copy: it may write its saved game or screenshots there.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/.data" XDG_CONFIG_HOME="$work/.config" XDG_STATE_HOME="$work/.state"
cp -r "$game"/. "$work"/
# Square pixels: the window shows the screen one to one, whatever draws it.
# shellcheck disable=SC2086 # the options are words apart
"$candil" --ui window --aspect off --clock 12:00:00.00 ${CANDIL_OPTIONS:-} "$work" &
candil_pid=$!
# The window bears the game's title line, its padding made " — ".
title=$(grep -a -A1 -E '^TITULO(BAJO)?'$'\r''?$' "$game/base.i" | sed -n 2p | tr -d '\r"' |
  iconv -f CP437 -t UTF-8 | sed -E 's/^ +//; s/ +$//; s/  +/ — /g')
[ -n "$title" ] || title=Candil
find_candil_window "$title"
# Each line as keys of the Spanish layout: "'" before a vowel stands for the dead
# acute accent, so 'la l'ampara' is typed la l, dead acute, a, mpara.
for line in "$@"; do
  while [ -n "$line" ]; do
    case "$line" in
      \'?*) xdotool key --delay 30 dead_acute "${line:1:1}"; line=${line:2} ;;
      *) chunk=${line%%\'*}; xdotool type --delay 30 "$chunk"; line=${line#"$chunk"} ;;
    esac
  done
  xdotool key --delay 30 Return
done
"$x_window" capture "$window" "$golden" 45 || fail "the window does not show the golden image"
close_candil_window
exit 0
