#!/usr/bin/env bash
# One game open at a time: while a first run plays the game (waiting at its prompt), a
# second run of the same game plays and saves, keeps a game with /guardar and loads it,
# yet writes nothing of the game's: the player folder (and the folder of a game played in
# place) stays byte for byte as the first run left it, and its scratch folder is gone at
# the end. An import into the game is refused meanwhile; an export is not.
#   game_lock_test.sh CANDIL GAME_DIR
set -u
candil=$1
scratch=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exec 3>&- 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
export TMPDIR="$scratch/tmp" LANGUAGE=en LC_ALL=C.UTF-8
mkdir -p "$TMPDIR"
failed=0
fail() { echo "FAIL ($kind): $*"; failed=1; }

# Every path beneath the data folder and the game's, with its size, time and bytes'
# checksum. The game folder's own time is left out: every run probes whether it can write
# there with a file made and removed at once.
state_of() {
  find "$XDG_DATA_HOME" -printf '%p %y %s %T@\n' | sort
  [ -n "${1:-}" ] && find "$1" -mindepth 1 -printf '%p %y %s %T@\n' | sort
  find "$XDG_DATA_HOME" "$@" -type f -exec md5sum {} + | sort
}

python3 - "$2" "$scratch/candil.zip" <<'PY'
import os, sys, zipfile
folder, archive = sys.argv[1:3]
with zipfile.ZipFile(archive, "w") as z:
    for name in sorted(os.listdir(folder)):
        z.write(os.path.join(folder, name), "candil/" + name)
PY
cp -r "$2" "$scratch/en-su-sitio"

for kind in zip folder; do
  game="$scratch/candil.zip"
  [ $kind = folder ] && game="$scratch/en-su-sitio"
  rm -rf "$XDG_DATA_HOME"
  mkfifo "$scratch/lines-$kind"
  "$candil" --ui plain --clock 12:00:00.00 "$game" <"$scratch/lines-$kind" >"$scratch/first" 2>&1 &
  pid=$!
  exec 3>"$scratch/lines-$kind"
  printf 'Marta\n\n\n\nn\nguardar\n' >&3
  for _ in $(seq 200); do
    grep -q "Partida guardada" "$scratch/first" && [ "$(tail -c 1 "$scratch/first")" = ">" ] && break
    sleep 0.05
  done
  grep -q "Partida guardada" "$scratch/first" || { fail "the first run never saved"; continue; }
  watched=()
  [ $kind = folder ] && watched=("$game")
  before=$(state_of "${watched[@]+"${watched[@]}"}")

  printf 'Ana\n\n\n\nn\nn\nguardar\n/guardar uno\n/cargar uno\ncargar\n' |
    "$candil" --ui plain --clock 12:00:00.00 "$game" >"$scratch/second" 2>"$scratch/second.err"
  status=$?
  [ $status -eq 0 ] || fail "the second run ended with status $status"
  grep -q "Another Candil is playing this game: this run keeps nothing" "$scratch/second.err" ||
    fail "the second run did not say that it keeps nothing: $(cat "$scratch/second.err")"
  grep -q "Partida guardada" "$scratch/second" || fail "the second run could not save"
  grep -q "Game kept as uno" "$scratch/second.err" || fail "the second run could not keep a game"
  grep -q "cannot be written where it is" "$scratch/second.err" &&
    fail "the second run named its scratch folder"

  "$candil" --export-progress "$scratch/export.zip" "$game" >/dev/null 2>"$scratch/export.err" ||
    fail "no export while the game is played: $(cat "$scratch/export.err")"
  "$candil" --import-progress "$scratch/export.zip" "$game" </dev/null >/dev/null 2>"$scratch/import.err"
  [ $? -eq 1 ] || fail "an import while the game is played was not refused"
  grep -q "the game is being played" "$scratch/import.err" || fail "import: $(cat "$scratch/import.err")"

  [ "$(state_of "${watched[@]+"${watched[@]}"}")" = "$before" ] ||
    { fail "the second run wrote into the game's folders"; diff <(echo "$before") <(state_of "${watched[@]+"${watched[@]}"}"); }
  [ -z "$(ls -A "$TMPDIR")" ] || fail "a scratch folder was left: $(ls "$TMPDIR")"

  exec 3>&-
  wait "$pid" || fail "the first run failed"
  pid=
  printf 'n\n' | "$candil" --ui plain --fresh "$game" >/dev/null 2>"$scratch/third.err"
  grep -q "Another Candil" "$scratch/third.err" && fail "the game stayed locked after its run"
done
[ $failed -eq 0 ] && echo "one writer at a time"
exit $failed
