#!/usr/bin/env bash
# Types a line into a real window through the X keyboard (xdotool), with the Spanish
# layout's dead keys, and compares the window with its golden image. Run on a virtual
# display by with_xvfb.sh; skips (status 77) without xdotool or a display.
set -u
probe=$1
golden=$2
command -v xdotool >/dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

# The Spanish layout: the acute accent is a dead key on the key right of P's row.
setxkbmap -layout es 2>/dev/null || { echo "setxkbmap -layout es failed"; exit 1; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$probe" line "$golden" >"$out" &
probe_pid=$!
# Only a window that is shown takes the focus and the keys.
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Candil$' | head -n1)
if [ -z "$window" ]; then
  echo "the window did not appear"
  kill "$probe_pid" 2>/dev/null
  exit 1
fi
# The focus is asked for until the window has it: a window just shown may not take it yet,
# and keys typed meanwhile go elsewhere.
for _ in $(seq 200); do
  xdotool windowfocus "$window" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
  sleep 0.05
done
if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; then
  echo "the window never took the focus"
  kill "$probe_pid" 2>/dev/null
  exit 1
fi
xdotool type --delay 30 'coger la lave'
xdotool key --delay 30 Left Left Left l End
# Dead acute then a vowel gives the accented vowel; ñ, ¡ and ¿ have keys of their own
# on this layout. (xdotool type would lend a spare key to a character the layout
# lacks, which a slow window may read after the loan has ended.)
xdotool type --delay 30 ' y el pa'
xdotool key --delay 30 ntilde u e l o space dead_acute a
xdotool type --delay 30 'hora ¿s'
xdotool key --delay 30 dead_acute i
xdotool type --delay 30 '?'
xdotool key Return
if ! timeout 20 tail --pid="$probe_pid" -f /dev/null; then
  echo "the probe did not end"
  kill "$probe_pid" 2>/dev/null
  exit 1
fi
wait "$probe_pid"
status=$?
line=$(cat "$out")
expected='coger la llave y el pañuelo áhora ¿sí?'
if [ "$line" != "$expected" ]; then
  echo "typed: [$line]"
  echo "wanted: [$expected]"
  exit 1
fi
exit $status
