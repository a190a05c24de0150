#!/usr/bin/env bash
# The rules of going on, as a player meets them in plain mode from a pipe (nobody to ask):
# a run that finds an autosave says so and how to go on with it, and once it plays, the
# autosave is set aside where /cargar anterior reaches it; --resume with a changed
# aventura.i names the file on stderr and goes on.
#   resume_rules_test.sh CANDIL GAME_DIR
set -u
candil=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
export LANGUAGE=en LC_ALL=C.UTF-8
game="$scratch/juego"
cp -r "$2" "$game"
fail() { echo "FAIL: $*"; exit 1; }
play() { printf "$1" | "$candil" --ui plain "${@:2}" "$game" >"$scratch/out" 2>"$scratch/err"; }

play 'hola\nhola\n'
grep -q "Turno 2" "$scratch/out" || fail "the first run did not play: $(cat "$scratch/err")"
play 'hola\n'
grep -q "An autosave of this game is waiting" "$scratch/err" || fail "not told of the autosave: $(cat "$scratch/err")"
grep -q "Turno 1" "$scratch/out" || fail "the run did not start anew"
play '/cargar anterior\nhola\n'
grep -q "Turno 3" "$scratch/out" || fail "/cargar anterior did not reach the autosave set aside: $(cat "$scratch/out")"

printf '\xad/ otra edicion\r\n' >>"$game/aventura.i"
play 'hola\n' --resume
grep -q "changed since you left off (aventura.i)" "$scratch/err" || fail "aventura.i not named: $(cat "$scratch/err")"
grep -q "Turno 4" "$scratch/out" || fail "--resume did not go on: $(cat "$scratch/out")"
echo "the resume rules hold"
