#!/usr/bin/env bash
# Once the game plays, the process cannot open a file outside the folders it plays in,
# not even with the raw system call (a planted fault of the test build opens one after
# the confinement), whichever front end shows the game; a file of the game still opens;
# and a command line of the game that the player allowed still runs.
#   confinement_test.sh CANDIL GAME_DIR CARGAX_GAME WITH_XVFB
set -u
candil=$1
game_source=$2
cargax_source=$3
with_xvfb=$4
"$candil" --version | grep -q "Confinement: Landlock" || {
  echo "this kernel has no Landlock: $("$candil" --version | tail -n 1)"
  exit 77
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
game="$scratch/juego"
cp -r "$game_source" "$game"
mkdir "$scratch/fuera"
echo secreto >"$scratch/fuera/secreto.txt"
fail() { echo "FAIL: $*"; tail -5 "$scratch/out"; exit 1; }

probe() {  # UI FILE EXPECTED
  printf 'Marta\n\n\n\nn\n' |
    CANDIL_TEST_RAW_OPEN=$2 timeout 30 "$candil" --ui "$1" --clock 12:00:00.00 "$game" \
      >"$scratch/out" 2>&1
  grep -qF "candil: test: raw open of $2: $3" "$scratch/out" || fail "$1: $2 not \"$3\""
}
for ui in plain json; do
  probe "$ui" "$scratch/fuera/secreto.txt" "Permission denied"
  probe "$ui" "$game/base.i" "opened"
done
# The terminal, in a terminal of its own.
if command -v script >/dev/null; then
  printf 'Marta\n\n\n\nn\n' | CANDIL_TEST_RAW_OPEN="$scratch/fuera/secreto.txt" TERM=xterm \
    timeout 30 script -qec "'$candil' --ui terminal --clock 12:00:00.00 '$game'" /dev/null \
    >"$scratch/out" 2>&1
  grep -qF "raw open of $scratch/fuera/secreto.txt: Permission denied" "$scratch/out" ||
    fail "terminal: the file outside opened"
fi

# The window, on a display of its own, until the probe has spoken.
if command -v Xvfb >/dev/null; then
  "$with_xvfb" bash -c '
    CANDIL_TEST_RAW_OPEN=$1 SDL_AUDIODRIVER=dummy "$2" --ui window --clock 12:00:00.00 "$3" \
      >"$4" 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      grep -q "raw open of" "$4" && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    true' _ "$scratch/fuera/secreto.txt" "$candil" "$game" "$scratch/out"
  grep -qF "raw open of $scratch/fuera/secreto.txt: Permission denied" "$scratch/out" ||
    fail "window: the file outside opened"
fi

# CARGAx, allowed, runs through the launcher forked before the confinement.
cp -r "$cargax_source" "$scratch/campana"
printf 'toca\n' | timeout 30 "$candil" --ui plain --allow-commands --clock 12:00:00.00 \
  "$scratch/campana" >"$scratch/out" 2>&1
grep -q "Fuera del juego." "$scratch/out" || fail "CARGAx did not run"
[ -f "$scratch/campana/salida.txt" ] || fail "CARGAx's command wrote nothing"
echo "ok"
