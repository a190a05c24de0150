#!/usr/bin/env bash
# A run-time error on the graphics screen: the bundled adventure without its second
# picture, walked north from its first location. The window must keep the old report
# up with Candil's line naming the cause (compared with a golden image) until a key,
# and the program then end with status 1. Run on a virtual display by with_xvfb.sh;
# skips (status 77) without xdotool or a display.
#   fatal_report_test.sh CANDIL X_WINDOW GAME_DIR GOLDEN.png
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
rm "$work/game/2.gif"
LANGUAGE=en "$candil" --ui window --aspect off --clock 12:00:00.00 "$work/game" &
candil_pid=$!
find_candil_window
# The name, the presentation's three pauses, then north into the missing picture.
xdotool type --delay 30 "Ana"
for key in Return Return Return Return n Return; do xdotool key --delay 60 "$key"; done
"$x_window" capture "$window" "$golden" 20 || fail "the window does not keep the report up"
# The report's key wait drops keys typed before it: a key now ends the program.
xdotool key x
timeout 20 tail --pid="$candil_pid" -f /dev/null || fail "candil did not end after the key"
wait "$candil_pid"
status=$?
[ "$status" -eq 1 ] || fail "candil ended with status $status, not 1"
exit 0
