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
  # A window manager makes and drops windows of its own meanwhile, and one that vanishes
  # under the search ends xdotool with BadWindow: then the search is simply made again.
  window=
  local tries
  for tries in 1 2 3 4 5; do
    window=$(timeout 20 xdotool search --sync --pid "$candil_pid" --name . 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$candil_pid" 2>/dev/null || break
  done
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
