#!/usr/bin/env bash
# A run killed with kill -9 at a prompt, just after a turn taken back with /deshacer,
# then a run with --resume: the game goes on as if the undone turn had never been played, and the saved game it writes is byte for byte the one of a run
# played straight through. The game folder is read-only: Candil's own files never go
# there.
#   kill_and_resume_test.sh CANDIL GAME_DIR EXPECTED_PARTIDA
set -u
candil=$1
game_source=$2
expected=$3
scratch=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exec 3>&- 2>/dev/null
  chmod -R u+w "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
game="$scratch/juego"
cp -r "$game_source" "$game"
chmod -R a-w "$game"
before=$(cd "$game" && find . | sort)

fail() { echo "FAIL: $*"; [ -f "$scratch/out1" ] && tail -5 "$scratch/out1"; exit 1; }

# The first run reads its lines from a pipe that stays open, so it waits at the prompt.
mkfifo "$scratch/lines"
"$candil" --ui plain --clock 12:00:00.00 "$game" <"$scratch/lines" >"$scratch/out1" 2>&1 &
pid=$!
exec 3>"$scratch/lines"
printf 'Marta\n\n\n\nn\n' >&3
# At the prompt after "n": the house's text is out and the prompt row is written.
for _ in $(seq 200); do
  if grep -q "Ante la casa del farero" "$scratch/out1" && [ "$(tail -c 1 "$scratch/out1")" = ">" ]; then
    break
  fi
  sleep 0.05
done
grep -q "Ante la casa del farero" "$scratch/out1" || fail "the first run never reached its prompt"
autosave=$(find "$scratch/data" -name autosave.snapshot)
[ -n "$autosave" ] || fail "no autosave at the prompt"
# One turn on, and back: the autosave is the house again.
printf 'n\n/deshacer\n' >&3
for _ in $(seq 200); do
  if grep -q "Turn taken back" "$scratch/out1" && [ "$(tail -c 1 "$scratch/out1")" = ">" ]; then
    break
  fi
  sleep 0.05
done
grep -q "Turn taken back" "$scratch/out1" || fail "the first run did not take the turn back"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=
exec 3>&-

printf 'n\ncoger el candil\nguardar\n' |
  (cd "$scratch" && "$candil" --ui plain --clock 12:00:00.00 --resume "$game" >"$scratch/out2" 2>&1)
grep -q "Partida guardada" "$scratch/out2" || fail "the resumed run did not save: $(tail -3 "$scratch/out2")"
# A read-only game folder: the saved game went to the player's folder for the game.
saved=$(find "$game" "$scratch/data" -name partida.i | head -n 1)
[ -n "$saved" ] || fail "no partida.i"
cmp -s "$saved" "$expected" || fail "partida.i differs from the one of the straight run"
if [ "$(id -u)" != 0 ]; then
  [ "$(cd "$game" && find . | sort)" = "$before" ] || fail "something was written into the game folder"
fi
echo "kill -9 and --resume: the same game"
