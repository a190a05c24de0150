#!/usr/bin/env bash
# Candil's own files that are no regular file of a fitting size, put there by the
# player's tools or a sync program, are refused at once with a notice naming them, and
# the game plays: a FIFO as candil.ini, a candil.ini too large, a link to /dev/zero as the
# transcript of the day and as a kept game, an autosave of 65 MB.
#   own_files_test.sh CANDIL GAME_DIR
set -u
candil=$1
game_source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
game="$scratch/juego"
cp -r "$game_source" "$game"
mkdir -p "$XDG_CONFIG_HOME/candil"
ini="$XDG_CONFIG_HOME/candil/candil.ini"
fail() { echo "FAIL: $*"; tail -5 "$scratch/out"; exit 1; }

play() {  # WHAT NOTICE [LINES]
  printf 'Marta\n\n\n\nn\n%b' "${3-}" |
    timeout 30 "$candil" --ui plain --clock 12:00:00.00 "$game" >"$scratch/out" 2>&1
  status=$?
  [ "$status" -ne 124 ] || fail "$1: the run waited"
  [ "$status" -eq 0 ] || fail "$1: status $status"
  grep -q "Ante la casa del farero" "$scratch/out" || fail "$1: the game did not play"
  grep -qF "$2" "$scratch/out" || fail "$1: no notice \"$2\""
}

mkfifo "$ini"
play "a FIFO candil.ini" "$ini is left alone: it is not a regular file"
rm "$ini"

head -c 70000 /dev/zero | tr '\0' '#' >"$ini"
play "a candil.ini of 70 kB" "$ini is left alone: it is larger than 65536 bytes"
rm "$ini"

# The transcript of the day: found by the name the first run gives it.
play "a first run" "Ante la casa"
transcript=$(find "$XDG_DATA_HOME" -path '*/transcripts/*.txt')
[ -n "$transcript" ] || fail "no transcript of the day"
rm "$transcript"
ln -s /dev/zero "$transcript"
play "a transcript linked to /dev/zero" "$transcript is left alone: it leads out of its folder"

# A kept game linked to /dev/zero by a sync program, and an autosave far larger than any.
snapshots="$(dirname "$(dirname "$transcript")")/snapshots"
mkdir -p "$snapshots"
ln -s /dev/zero "$snapshots/uno.snapshot"
play "a snapshot linked to /dev/zero" "$snapshots/uno.snapshot is left alone: it leads out of its folder" \
  '/cargar uno\n'
# And the game's own notice, where a window shows it, names it too.
grep -qF "The game cannot be restored: $snapshots/uno.snapshot cannot be read." "$scratch/out" ||
  fail "the kept game's notice does not name it"
autosave="$(dirname "$snapshots")/autosave.snapshot"
truncate -s 65M "$autosave"
play "an autosave of 65 MB" "$autosave is left alone: it is larger than 67108864 bytes"
echo "ok"
