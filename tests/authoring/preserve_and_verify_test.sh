#!/usr/bin/env bash
# The archive tools as an archivist uses them, on the bundled adventure: --preserve makes a
# copy that sha256sum itself accepts and whose manifest's hash is the fingerprint; --verify
# passes it, walkthrough to the end included; a flipped byte in a picture and a missing
# include are named, exit 1; a copy made from a .zip is the same game; --info agrees.
#   preserve_and_verify_test.sh CANDIL GAME_DIR
set -u
candil=$(realpath "$1") game=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 LANGUAGE= XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cd "$work"

"$candil" --preserve "$game" copia >preserve.out 2>&1 || { fail "--preserve"; cat preserve.out; }
for f in MANIFEST.sha256 ficha.json portada.png pruebas.txt base.i aventura.i faro.i 1.gif; do
  [ -f "copia/$f" ] || fail "the copy lacks $f"
done
(cd copia && sha256sum --quiet -c MANIFEST.sha256) || fail "sha256sum -c in the copy"
id=$(sha256sum copia/MANIFEST.sha256 | cut -c1-16)
grep -q "\"fingerprint\": \"$id\"" copia/ficha.json || fail "ficha.json does not give $id"
grep -q "Fingerprint: $id" <("$candil" --info "$game") || fail "--info does not give $id"
python3 -c 'import json,sys; j=json.load(open(sys.argv[1])); assert j["fingerprint"]==sys.argv[2]' \
  <("$candil" --info --json "$game") "$id" 2>/dev/null || fail "--info --json does not give $id"
file copia/portada.png | grep -q "PNG image data, 320 x 100" || fail "portada.png: $(file copia/portada.png)"
grep -q "^pruebas.txt\|  pruebas.txt$\|ficha.json$\|portada.png$" copia/MANIFEST.sha256 &&
  fail "Candil's own files are in the manifest"

"$candil" --verify copia >verify.out 2>&1 || { fail "--verify of a sound copy"; cat verify.out; }
grep -q "plays the game to its end" verify.out || { fail "the walkthrough's end"; cat verify.out; }

# An existing folder is never written into.
"$candil" --preserve "$game" copia >again.out 2>&1
[ $? -eq 2 ] || fail "--preserve into an existing folder did not exit 2"

# A flipped byte in a picture and a missing include.
cp -r copia rota
python3 - rota/7.gif <<'PY'
import sys
p = sys.argv[1]
b = bytearray(open(p, "rb").read())
b[len(b) // 2] ^= 0x01
open(p, "wb").write(b)
PY
rm rota/faro.i
"$candil" --verify rota >rota.out 2>&1
status=$?
[ $status -eq 1 ] || fail "--verify of a damaged copy exited $status"
grep -qx "CHANGED 7.gif" rota.out || { fail "the flipped byte is not named"; cat rota.out; }
grep -qx "MISSING faro.i" rota.out || { fail "the missing include is not named"; cat rota.out; }

# Nothing to check against: no manifest, no known release with these files.
mkdir otro && printf 'NUMERO\r\n1, 0\r\n' >otro/base.i
"$candil" --verify otro >otro.out 2>&1
[ $? -eq 2 ] || fail "--verify with nothing to check against did not exit 2"

# The game from a .zip, its names in capitals: the same fingerprint, and its copy verifies.
python3 - "$game" juego.zip <<'PY'
import os, sys, zipfile
folder, archive = sys.argv[1:3]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(folder)):
        if name not in ("partida.i", "diario.txt"):
            z.write(os.path.join(folder, name), "JUEGO/" + name.upper())
PY
grep -q "Fingerprint: $id" <("$candil" --info juego.zip) || fail "the .zip has another fingerprint"
"$candil" --preserve juego.zip desde-zip >zip.out 2>&1 || { fail "--preserve from a .zip"; cat zip.out; }
cmp -s copia/MANIFEST.sha256 desde-zip/MANIFEST.sha256 || fail "the .zip's copy has another manifest"
"$candil" --verify desde-zip >zipv.out 2>&1 || { fail "--verify of the .zip's copy"; cat zipv.out; }

exit $failed
