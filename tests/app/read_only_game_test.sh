#!/usr/bin/env bash
# The bundled adventure played as a player who cannot write where the game is: from a
# .zip, and from a read-only copy (a read-only bind mount in a namespace of our own, since
# the tests run as root and no permission bit stops root). Both must play the whole
# walkthrough, saving and loading, with every write in the player's own folder.
#   read_only_game_test.sh CANDIL GAME_DIR WALKTHROUGH_CASE CARGAX_CASE
set -u
candil=$(realpath "$1") game=$(realpath "$2") walkthrough=$(realpath "$3") cargax=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 LANGUAGE=
failed=0
fail() { echo "FAIL: $*"; failed=1; }

pack() {  # pack ZIP FOLDER PREFIX: the folder's files under PREFIX/ in the archive
  python3 - "$@" <<'PY'
import os, sys, zipfile
archive, folder, prefix = sys.argv[1:4]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(folder)):
        z.write(os.path.join(folder, name), f"{prefix}/{name}")
PY
}

# play LABEL DATA_HOME GAME...: the walkthrough, compared with its expected output.
play() {
  local label=$1 data=$2
  shift 2
  XDG_DATA_HOME=$data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state \
    timeout 120 "$@" <"$walkthrough/input" >"$work/$label.out" 2>"$work/$label.err"
  local status=$?
  [ $status -eq 0 ] || fail "$label: exit status $status"
  cmp -s "$work/$label.out" "$walkthrough/expected" ||
    { fail "$label: the walkthrough differs"; diff "$walkthrough/expected" "$work/$label.out" | head -20; }
  grep -q "saved games go to $data/candil/partidas/" "$work/$label.err" ||
    { fail "$label: no word of where the saves went"; cat "$work/$label.err"; }
  ls "$data"/candil/partidas/*/juego/partida.i >/dev/null 2>&1 || fail "$label: no partida.i in $data"
}

pack "$work/El Candil.zip" "$game" candil
play zip "$work/data-zip" "$candil" --ui plain --clock 12:00:00.00 "$work/El Candil.zip"
ls -d "$work"/data-zip/candil/partidas/elcandil-*/ >/dev/null 2>&1 || fail "zip: the id is not the archive's name"

# --test and --check read the archive as the game does.
(cd "$work" && XDG_DATA_HOME=$work/data-tools "$candil" --test "$game/pruebas.txt" "El Candil.zip" >tests.out) ||
  { fail "--test on the archive"; cat "$work/tests.out"; }
XDG_DATA_HOME=$work/data-tools "$candil" --check "$work/El Candil.zip" >"$work/check.out" 2>&1 ||
  { fail "--check on the archive"; cat "$work/check.out"; }

# A command line of a game in an archive has no folder to run in.
pack "$work/campana.zip" "$cargax" campana
printf 'toca\n' | XDG_DATA_HOME=$work/data-cargax "$candil" --ui plain --allow-commands \
  "$work/campana.zip" >"$work/cargax.out" 2>"$work/cargax.err"
grep -q "CARGAx not run (the game is in an archive)" "$work/cargax.err" || fail "CARGAx ran in an archive"
grep -q "Vuelve el silencio." "$work/cargax.out" || fail "CARGAx: the game did not go on"

if unshare -rm true 2>/dev/null; then
  mkdir -p "$work/ro/candil" "$work/data-ro"
  cp -r "$game"/. "$work/ro/candil"/
  before=$(cd "$work/ro/candil" && ls -la | md5sum)
  play read-only "$work/data-ro" unshare -rm sh -c \
    'mount --bind -o ro "$1" "$1" && exec "$2" --ui plain --clock 12:00:00.00 "$1"' \
    sh "$work/ro/candil" "$candil"
  [ "$before" = "$(cd "$work/ro/candil" && ls -la | md5sum)" ] || fail "read-only: the game folder changed"
else
  echo "no user namespaces here: the read-only copy is left out"
fi
exit $failed
