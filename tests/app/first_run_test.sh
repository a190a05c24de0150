#!/usr/bin/env bash
# What a new player meets before the game starts, with stdin not a terminal: a display
# that is named but not there, and a folder without a game. Each case runs candil under
# a time limit, since the fault it guards against was a game running in a window that
# nobody could see.
#   first_run_test.sh CANDIL GAME_DIR
set -u
candil=$(realpath "$1") game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Candil's own files (autosave, transcripts) stay in the scratch folder.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
mkdir "$work/empty" "$work/game" "$work/fifo" "$work/link_out"
cp -r "$game"/. "$work/game"/
# A base.i that is there but is no file to read is a game whose loader says so: never
# "no game here", and never a read that waits for a writer.
cp "$work/game/aventura.i" "$work/fifo"/
mkfifo "$work/fifo/base.i"
ln -s "$work/game/base.i" "$work/link_out/base.i"
# A preference misspelt in the player's configuration file.
mkdir -p "$work/misspelt/candil"
echo "colour = 256" >"$work/misspelt/candil/candil.ini"
failed=0

# name | environment | arguments (none: the game; "bare": none at all, in the empty folder)
#      | expected status | stdout must hold | stderr must hold
cases=(
  "window without a server|DISPLAY=:4999|--ui window|2||candil: "
  "window with only the invisible video|DISPLAY=:4999 SDL_VIDEODRIVER=offscreen|--ui window|2||invisible"
  "default choice, stale display|DISPLAY=:4999||0|El último candil|playing in plain text"
  "default choice, no display at all|||0|El último candil|"
  "empty folder|DISPLAY=:4999|$work/empty|2||base.i is missing"
  "bare candil in an empty folder|DISPLAY=:4999|bare|2||Usage: candil"
  "empty folder in Spanish|LANGUAGE=es|$work/empty|2||No hay ningún juego en $work/empty: falta base.i"
  "base.i a FIFO|DISPLAY=:4999|$work/fifo|1||Path/File access error in base.i"
  "base.i a FIFO, checked||$work/fifo --check|1|base.i: error: Path/File access error|"
  "base.i a link out of the folder|DISPLAY=:4999|$work/link_out|1||Bad file name in base.i"
  "base.i a link out, checked||$work/link_out --check|1|base.i: error: Bad file name|"
  "help in Spanish|LANGUAGE=es|--help|0|Muestra esta ayuda y termina|"
  "a misspelt option|DISPLAY=:4999|--colour 256|2||did you mean --colours?"
  "a misspelt option in Spanish|LANGUAGE=es|--colour 256|2||¿querías decir --colours?"
  "a misspelt preference in Spanish|LANGUAGE=es XDG_CONFIG_HOME=$work/misspelt||2||colour no es ninguna de las preferencias de Candil; ¿querías decir colours?"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment arguments want_status want_out want_err <<<"$entry"
  [ -n "$arguments" ] || arguments="$work/game"
  [ "$arguments" = bare ] && arguments=""
  [[ "$arguments" == --* ]] && arguments="$arguments $work/game"
  # shellcheck disable=SC2086
  (cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LC_ALL=C.UTF-8 \
      LANGUAGE= $environment timeout 20 "$candil" --clock 12:00:00.00 $arguments \
      <<<"fin" >"$work/out" 2>"$work/err")
  status=$?
  problem=""
  [ "$status" = "$want_status" ] || problem="status $status, expected $want_status"
  [ -z "$want_out" ] || grep -qF -- "$want_out" "$work/out" || problem="$problem; stdout lacks '$want_out'"
  [ -z "$want_err" ] || grep -qF -- "$want_err" "$work/err" || problem="$problem; stderr lacks '$want_err'"
  if [ -z "$want_err" ] && grep -q 'no window' "$work/err"; then
    problem="$problem; a line about the window where no display was named"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"; echo "--- stdout"; head -5 "$work/out"; echo "--- stderr"; cat "$work/err"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo PASS
exit $failed
