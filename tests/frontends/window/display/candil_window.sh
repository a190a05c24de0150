# Sourced by the tests that play candil in its window, once candil runs in the
# background as $candil_pid: finding its window, failing, and closing it as the close
# button of a window frame would, expecting the program to end with status 0.
# Needs $x_window (the x_window helper).

fail() {
  echo "$1"
  kill "$candil_pid" 2>/dev/null
  exit 1
}

# Sets $window to candil's window, focused for the keys to come; with an argument, the
# one that bears that title (the game's, once it is loaded).
# A window manager makes and drops windows of its own meanwhile, and so may the program
# while it starts: a window found is taken only while it is there and shown, and the
# search goes on until one is, rather than judging a window that has already gone.
find_candil_window() {
  local wanted=${1-} id name seen= deadline=$((SECONDS + 20))
  window=
  while [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xdotool search --onlyvisible --pid "$candil_pid" --name . 2>/dev/null); do
      name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
      if [ -z "$wanted" ] || [ "$name" = "$wanted" ]; then
        window=$id
        break 2
      fi
      seen=$name
    done
    kill -0 "$candil_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window${wanted:+ titled '$wanted'} appeared${seen:+ (one is titled '$seen')}"
  # Asked for until the window has it: a window just shown may not take it yet.
  deadline=$((SECONDS + 20))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the window never took the focus"
    xdotool windowfocus "$window" 2>/dev/null
    sleep 0.05
  done
}

close_candil_window() {
  "$x_window" close "$window"
  timeout 20 tail --pid="$candil_pid" -f /dev/null || fail "candil did not end after the close"
  wait "$candil_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "candil ended with status $status"
}
