#!/usr/bin/env bash
# candil --ui window and the desktop's clipboard, through the X server as other programs
# meet it (xclip, xdotool): a paste (Ctrl+V, Shift+Insert, the middle button) types its
# first line at the prompt and nothing after its line break; dragging over characters
# copies those characters, to the clipboard and the primary selection. Run on a virtual
# display by with_xvfb.sh; skips (77) without xdotool or xclip.
#   clipboard_test.sh CANDIL X_WINDOW GAME_DIR
set -u
. "$(dirname "$0")/candil_window.sh"
candil=$1 x_window=$2 game=$3
for tool in xdotool xclip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/.data" XDG_CONFIG_HOME="$work/.config" XDG_STATE_HOME="$work/.state"
cp -r "$game"/. "$work"/
# Square pixels at one to one: a cell is 8x16 pixels of the window.
"$candil" --ui window --aspect off --clock 12:00:00.00 "$work" &
candil_pid=$!
find_candil_window

greeting='¡Hola, viajero! La lámpara parpadea.'
# Drags from cell (row, column) to cell (row, column) and prints what the clipboard and
# the primary selection then hold, apart by a line of "--".
drag() {
  xdotool mousemove --window "$window" $((($2 - 1) * 8 + 4)) $((($1 - 1) * 16 + 8)) mousedown 1
  xdotool mousemove --window "$window" $((($4 - 1) * 8 + 4)) $((($3 - 1) * 16 + 8)) mouseup 1
  xclip -o -selection clipboard 2>/dev/null
  echo; echo --
  xclip -o -selection primary 2>/dev/null
}
# The whole screen as the clipboard gets it, once it holds `count` greetings.
screen_with_greetings() {
  local count=$1 deadline=$((SECONDS + 20)) text
  while [ "$SECONDS" -lt "$deadline" ]; do
    text=$(drag 1 1 25 80 | sed '/^--$/q')
    [ "$(grep -c -F "$greeting" <<<"$text")" -ge "$count" ] && { echo "$text"; return; }
    sleep 0.2
  done
  fail "waited for $count greetings; the screen holds: $text"
}
# Gives the selection $1 the text $2 (xclip stays to serve it until another owner
# comes), once it holds it: xclip may still be taking it over when it returns.
offer() {
  local deadline=$((SECONDS + 10))
  printf '%s' "$2" | xclip -selection "$1" -i
  until [ "$(xclip -o -selection "$1" 2>/dev/null)" = "$(printf '%s' "$2")" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "xclip never held the $1 selection"
    sleep 0.05
  done
}

offer clipboard $'hola\nhola\n'
xdotool key --window "$window" ctrl+v
text=$(screen_with_greetings 1)
offer clipboard 'ho'
xdotool key --window "$window" shift+Insert
xdotool type --window "$window" --delay 30 'la'
xdotool key --window "$window" Return
screen_with_greetings 2 >/dev/null
offer primary $'hola\n'
xdotool mousemove --window "$window" 300 200 click 2
text=$(screen_with_greetings 3)
[ "$(grep -c -F "$greeting" <<<"$text")" -eq 3 ] ||
  fail "what followed a pasted line break reached the game: $text"

# The first greeting's "viajero!": its row and column as the copy of the screen shows.
row=$(grep -n -F -m1 "$greeting" <<<"$text" | cut -d: -f1)
line=$(sed -n "${row}p" <<<"$text")
prefix=${line%%viajero*}
column=$((${#prefix} + 1))
# Each selection is asked for until it holds the copy: the window may still be taking
# the mouse's events when xclip asks.
drag "$row" "$column" "$row" $((column + 7)) >/dev/null
for selection in clipboard primary; do
  deadline=$((SECONDS + 10))
  until copied=$(xclip -o -selection "$selection" 2>/dev/null); [ "$copied" = 'viajero!' ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "dragging over 'viajero!' at row $row, column $column put in $selection: $copied"
    sleep 0.05
  done
done
close_candil_window
exit 0
