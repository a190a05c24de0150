#!/usr/bin/env bash
# candil --ui window remembers its place, size and full screen between runs: a window
# moved, resized and closed opens there again; one closed in full screen opens in full
# screen. Run on a virtual display by with_xvfb.sh; skips (77) without xdotool.
#   window_state_test.sh CANDIL X_WINDOW GAME_DIR DESKTOP_ENTRY
set -u
. "$(dirname "$0")/candil_window.sh"
candil=$1 x_window=$2 game=$3 desktop_entry=$4
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/.data" XDG_CONFIG_HOME="$work/.config" XDG_STATE_HOME="$work/.state"
cp -r "$game"/. "$work"/

start() {
  "$candil" --ui window --clock 12:00:00.00 "$work" &
  candil_pid=$!
  find_candil_window
}
geometry() { xdotool getwindowgeometry "$window" | tr -d '\n' | sed -E 's/.*Position: ([0-9]+,[0-9]+).*Geometry: ([0-9x]+).*/\1 \2/'; }

start
# The desktop matches the window to its entry (its name and icon) by the window's class.
desktop_id=$(basename "$desktop_entry" .desktop)
xprop -id "$window" WM_CLASS | grep -q -F "\"$desktop_id\", \"$desktop_id\"" ||
  fail "the window's class is not the desktop entry's $desktop_id: $(xprop -id "$window" WM_CLASS)"
xdotool windowsize --sync "$window" 900 650
xdotool windowmove --sync "$window" 100 80
left=$(geometry)
# Twice: under a window manager a place kept with the frame's size in it moves at every run.
for run in 1 2; do
  close_candil_window
  start
  [ "$(geometry)" = "$left" ] || fail "run $run: the window opened at $(geometry), not $left"
done
# Full screen fills the screen, with a window manager and without one (which SDL alone
# would leave at the window's size, showing a corner of the image drawn for the screen).
# Alt+Enter again gives the window back its place and size.
screen=$(xdotool getdisplaygeometry | tr ' ' x)
wait_geometry() {
  local deadline=$((SECONDS + 10))
  until [ "$(geometry)" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$2 is $(geometry), not $1"
    sleep 0.1
  done
}
xdotool key --window "$window" alt+Return
wait_geometry "0,0 $screen" "full screen"
xdotool key --window "$window" alt+Return
wait_geometry "$left" "the window after full screen"
xdotool key --window "$window" alt+Return
wait_geometry "0,0 $screen" "full screen again"
close_candil_window
grep -q 'fullscreen = true' "$XDG_STATE_HOME/candil/window.ini" || fail "full screen was not kept"
# Without a window manager nothing makes a full-screen window fill the screen: that the
# next run opened in full screen shows in what it keeps when closed untouched.
start
close_candil_window
grep -q 'fullscreen = true' "$XDG_STATE_HOME/candil/window.ini" || fail "not in full screen again"
grep -q 'width = 900' "$XDG_STATE_HOME/candil/window.ini" || fail "the windowed size was lost"
exit 0
