#!/usr/bin/env bash
# Runs a command on a private virtual X display of its own, so that window tests need
# no real display and never meet each other: Xvfb picks a free display number itself
# (-displayfd), which xvfb-run -a cannot do safely for tests started side by side.
# Without Xvfb the command runs as it is and its tests skip for want of a display.
set -u
# Candil's own files (autosave, transcripts) go into a scratch folder of this run.
scratch_home=$(mktemp -d)
trap 'rm -rf "$scratch_home"' EXIT
export XDG_DATA_HOME="$scratch_home/data" XDG_CONFIG_HOME="$scratch_home/config"
export XDG_STATE_HOME="$scratch_home/state"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with_xvfb.sh: no Xvfb (Debian package xvfb); running without a display" >&2
  unset DISPLAY WAYLAND_DISPLAY
  "$@"
  exit $?
fi
number_file=$(mktemp)
trap 'rm -f "$number_file"; rm -rf "$scratch_home"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" 2>/dev/null &
xvfb_pid=$!
# Xvfb writes its number once it takes connections; on a busy machine that may be late,
# and it is waited for as long as Xvfb runs (the test's own time limit bounds it).
until grep -q . "$number_file" 2>/dev/null; do
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
number=$(head -n1 "$number_file")
if [ -z "$number" ]; then
  echo "with_xvfb.sh: Xvfb did not start" >&2
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
export DISPLAY=":$number"
unset WAYLAND_DISPLAY
# CANDIL_WINDOW_MANAGER=openbox: the same, with a window manager framing the windows,
# as on a desktop. Missing, the test skips (77) rather than pass without it.
wm_pid=
if [ -n "${CANDIL_WINDOW_MANAGER:-}" ]; then
  if ! command -v "$CANDIL_WINDOW_MANAGER" >/dev/null 2>&1; then
    echo "with_xvfb.sh: no $CANDIL_WINDOW_MANAGER: skipped" >&2
    kill "$xvfb_pid" 2>/dev/null
    exit 77
  fi
  "$CANDIL_WINDOW_MANAGER" >/dev/null 2>&1 &
  wm_pid=$!
  # Until it names itself on the root: a test started before would meet a bare server.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm_pid" 2>/dev/null; then
      echo "with_xvfb.sh: $CANDIL_WINDOW_MANAGER ended before it took the display" >&2
      kill "$xvfb_pid" 2>/dev/null
      exit 1
    fi
    sleep 0.05
  done
fi
"$@"
status=$?
[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
