#!/usr/bin/env bash
# SDL (and everything it pulls in) is in the process only when a window is shown: the
# binary does not link it, and a run in plain text, json or a terminal, or a tool, never
# opens the window's module, even with a display named. When the window is asked for,
# the module opens with every symbol it needs taken from the binary (a missing one
# would stop it here, not in a player's hands), and SDL then says why no window.
#   window_module_test.sh CANDIL GAME_DIR
set -u
candil=$(realpath "$1") game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
failed=0

if readelf -d "$candil" | grep NEEDED | grep -qiE 'sdl|x11'; then
  echo "FAIL: candil links the window's libraries: $(readelf -d "$candil" | grep NEEDED | grep -iE 'sdl|x11')"
  failed=1
fi

# name | arguments | SDL loaded? | stderr must hold
cases=(
  "plain|--ui plain $game|no|"
  "json|--ui json $game|no|"
  "terminal|--ui terminal $game|no|"
  "default choice without a display|$game|no|"
  "a tool: --check|--check $game|no|"
  "a tool: --info|--info $game|no|"
  "a tool: --words|--words $game|no|"
  "the window asked for|--ui window $game|yes|cannot start SDL video"
  "default choice with a display that is not there|$game|yes|playing in plain text"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name arguments want_sdl want_err <<<"$entry"
  display=DISPLAY=:4999
  [[ "$name" == *"without a display"* ]] && display=
  rm -f "$work"/ld.*
  run=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $display LC_ALL=C.UTF-8 LANGUAGE=
       TERM=xterm LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" timeout 20)
  if [ "$name" = terminal ]; then
    # A terminal of its own; the run is ended once the game's first screen is up.
    # shellcheck disable=SC2086
    (sleep 3; printf 'fin\r'; sleep 2) |
      "${run[@]}" script -qec "$candil --clock 12:00:00.00 $arguments" /dev/null \
      >"$work/out" 2>"$work/err"
  else
    # shellcheck disable=SC2086
    "${run[@]}" "$candil" --clock 12:00:00.00 $arguments <<<"fin" >"$work/out" 2>"$work/err"
  fi
  loaded=no
  cat "$work"/ld.* 2>/dev/null | grep -qE 'file=lib(SDL2|X11)' && loaded=yes
  problem=""
  grep -q "una aventura de ejemplo" "$work/out" || [[ "$name" == *window* || "$name" == *tool* ]] ||
    problem="the game's first screen never came; "
  [ "$loaded" = "$want_sdl" ] || problem="SDL loaded: $loaded, expected $want_sdl"
  if [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$work/err"; then
    problem="$problem; stderr lacks '$want_err'"
  fi
  if grep -q "window's module" "$work/err"; then problem="$problem; the module did not open"; fi
  if [ -n "$problem" ]; then
    echo "FAIL: $name: $problem"
    head -5 "$work/err"
    failed=1
  fi
done
exit $failed
