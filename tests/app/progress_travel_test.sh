#!/usr/bin/env bash
# Progress that travels, as a player carries it: a game played from a .zip and left at a
# prompt is exported, imported on a "fresh computer" (another data folder, the game's
# archive under another name) and goes on there with --resume: its saved game is byte for
# byte the one a run played straight through writes. Another game's progress is refused;
# a file newer in the player folder is replaced only after a question (s/y or n, other
# answers ask again), and never with nobody to ask; without GAME the progress goes back
# to the game it came from; a hostile zip writes nothing.
#   progress_travel_test.sh CANDIL GAME_DIR OTHER_GAME_DIR
set -u
candil=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" LANGUAGE=en LC_ALL=C.UTF-8
failed=0
fail() { echo "FAIL: $*"; failed=1; }
pack() {  # pack ZIP FOLDER
  python3 - "$@" <<'PY'
import os, sys, zipfile
archive, folder = sys.argv[1:3]
with zipfile.ZipFile(archive, "w") as z:
    for name in sorted(os.listdir(folder)):
        z.write(os.path.join(folder, name), "juego/" + name)
PY
}
pack "$scratch/El Candil.zip" "$2"
pack "$scratch/copia.zip" "$2"
cp -r "$3" "$scratch/otro"
play() {  # play DATA_HOME INPUT ARGS...
  local data=$1 input=$2
  shift 2
  printf "$input" | XDG_DATA_HOME=$data "$candil" --ui plain --clock 12:00:00.00 "$@" \
    >"$scratch/out" 2>"$scratch/err"
}
saved_in() { echo "$1"/candil/partidas/*/juego/partida.i; }

play "$scratch/straight" 'Marta\n\n\n\nn\nguardar\n' "$scratch/El Candil.zip"
# Saved at the start, then one step on: the autosave is ahead of partida.i.
play "$scratch/home" 'Marta\n\n\n\nguardar\nn\n' "$scratch/El Candil.zip"
cmp -s "$(saved_in "$scratch/straight")" "$(saved_in "$scratch/home")" && fail "the step changed nothing"
XDG_DATA_HOME=$scratch/home "$candil" --export-progress "$scratch/p.zip" "$scratch/El Candil.zip" \
  >"$scratch/out" 2>"$scratch/err" || fail "export: $(cat "$scratch/err")"
grep -q "files of elcandil-" "$scratch/out" || fail "export said: $(cat "$scratch/out")"
python3 -c 'import sys, zipfile; sys.exit(any("game-files.cache" in n for n in zipfile.ZipFile(sys.argv[1]).namelist()))' \
  "$scratch/p.zip" || fail "the game files' cache travelled"

# The fresh computer knows the game's archive by another name.
XDG_DATA_HOME=$scratch/away "$candil" --import-progress "$scratch/p.zip" "$scratch/copia.zip" \
  </dev/null >"$scratch/out" 2>"$scratch/err" || fail "import: $(cat "$scratch/err")"
cmp -s "$(saved_in "$scratch/home")" "$(saved_in "$scratch/away")" || fail "partida.i not carried whole"
[ "$(stat -c %Y "$(saved_in "$scratch/home")")" = "$(stat -c %Y "$(saved_in "$scratch/away")")" ] ||
  fail "partida.i lost its time"
play "$scratch/away" 'guardar\n' --resume "$scratch/copia.zip"
cmp -s "$(saved_in "$scratch/straight")" "$(saved_in "$scratch/away")" ||
  fail "the imported game did not go on where it was left: $(cat "$scratch/err")"

XDG_DATA_HOME=$scratch/away "$candil" --import-progress "$scratch/p.zip" "$scratch/otro" \
  </dev/null >/dev/null 2>"$scratch/err"
[ $? -eq 1 ] && grep -q "holds the progress of another game" "$scratch/err" ||
  fail "another game's progress was not refused: $(cat "$scratch/err")"

# partida.i is newer in the player folder now: kept with nobody to ask...
newer=$(md5sum <"$(saved_in "$scratch/away")")
XDG_DATA_HOME=$scratch/away "$candil" --import-progress "$scratch/p.zip" "$scratch/copia.zip" \
  </dev/null >/dev/null 2>"$scratch/err"
[ $? -eq 1 ] && grep -q "juego/partida.i" "$scratch/err" || fail "a newer file went without a word"
[ "$(md5sum <"$(saved_in "$scratch/away")")" = "$newer" ] || fail "a newer file was replaced unasked"
# ...and replaced once the player says so at a terminal.
XDG_DATA_HOME=$scratch/away python3 - "$candil" "$scratch/p.zip" "$scratch/copia.zip" <<'PY' ||
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "--import-progress", sys.argv[2], sys.argv[3]])
seen = b""
def until(text):
    global seen
    while seen.count(b"(y/n)") < text:
        chunk = os.read(fd, 4096)
        if not chunk:
            sys.exit("the question never came: %r" % seen)
        seen += chunk
until(1)
os.write(fd, b"x\n")  # no answer: asked again
until(2)
os.write(fd, b"s\n")
while True:
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        break
    if not chunk:
        break
    seen += chunk
_, status = os.waitpid(pid, 0)
if os.waitstatus_to_exitcode(status) != 0 or b"put back" not in seen:
    sys.exit("the import did not go on after yes: %r" % seen)
PY
  fail "the question at a terminal"
cmp -s "$(saved_in "$scratch/home")" "$(saved_in "$scratch/away")" || fail "yes did not replace the newer file"

# Without GAME: into the player folder of the game the manifest names.
XDG_DATA_HOME=$scratch/elsewhere "$candil" --import-progress "$scratch/p.zip" </dev/null >/dev/null ||
  fail "import without a game"
ls "$scratch"/elsewhere/candil/partidas/elcandil-*/candil/autosave.snapshot >/dev/null 2>&1 ||
  fail "without a game, the progress did not go back to its own"
# A hostile zip is refused with its fault named, before anything is made.
python3 - "$scratch/p.zip" "$scratch/hostil.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as good, zipfile.ZipFile(sys.argv[2], "w") as bad:
    for info in good.infolist():
        bad.writestr(info.filename.replace("juego/", "juego/../../../"), good.read(info))
PY
XDG_DATA_HOME=$scratch/hostile "$candil" --import-progress "$scratch/hostil.zip" </dev/null 2>"$scratch/err"
[ $? -eq 1 ] && grep -q "hostil.zip: a name in the archive leaves it: juego/../../../partida.i" "$scratch/err" ||
  fail "a hostile zip: $(cat "$scratch/err")"
[ ! -e "$scratch/hostile" ] && [ ! -e "$scratch/partida.i" ] || fail "a hostile zip wrote something"
[ $failed -eq 0 ] && echo "progress carried and resumed"
exit $failed
