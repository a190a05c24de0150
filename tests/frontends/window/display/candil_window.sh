# Sourced by the tests that play candil in its window, once candil runs in the
# background as $candil_pid: finding its window, failing, and closing it as the close
# button of a window frame would, expecting the program to end with status 0.
# Needs $x_window (the x_window helper).

fail() {
  echo "$1"
  kill "$candil_pid" 2>/dev/null
  exit 1
}

# Sets $window to candil's window, focused for the keys to come.
find_candil_window() {
  # By its process: once the game is loaded the window bears the game's title.
  window=$(timeout 20 xdotool search --sync --pid "$candil_pid" --name . | head -n1)
  [ -n "$window" ] || fail "the window did not appear"
  xdotool windowfocus --sync "$window"
}

close_candil_window() {
  "$x_window" close "$window"
  timeout 20 tail --pid="$candil_pid" -f /dev/null || fail "candil did not end after the close"
  wait "$candil_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "candil ended with status $status"
}
