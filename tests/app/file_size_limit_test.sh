#!/usr/bin/env bash
# Under a file-size limit below a snapshot's size, the autosave fails as on a full disk:
# the player is told "Disk full" and plays on to the end, and the game's own save (small
# enough) is written.
#   file_size_limit_test.sh CANDIL GAME_DIR
set -u
candil=$1
game_source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
game="$scratch/juego"
cp -r "$game_source" "$game"
fail() { echo "FAIL: $*"; tail -8 "$scratch/out"; exit 1; }

# bash counts kilobytes: room for partida.i (50 kB), none for a snapshot (180 kB).
(
  ulimit -f 100
  printf 'Marta\n\n\n\nn\nn\ncoger el candil\nguardar\n' |
    "$candil" --ui plain --clock 12:00:00.00 "$game" >"$scratch/out" 2>&1
)
status=$?
[ "$status" -ne 153 ] || fail "ended by SIGXFSZ"
grep -q "Disk full" "$scratch/out" || fail "no \"Disk full\" notice"
grep -q "Partida guardada" "$scratch/out" || fail "play did not go on to the save"
[ -s "$game/partida.i" ] || fail "partida.i not written"
echo "ok"
