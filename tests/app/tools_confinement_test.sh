#!/usr/bin/env bash
# Every tool confines itself before it reads the game: a planted fault of the test build
# (a raw open of a file outside, after the confinement) is refused for each, and each
# still writes its outputs, named on the command line in a folder it may not write in
# (opened before, written through the descriptor), and leaves no scratch folder behind.
#   tools_confinement_test.sh CANDIL GAME_DIR
set -u
candil=$1
game_source=$2
"$candil" --version | grep -q "Confinement: Landlock" || {
  echo "this kernel has no Landlock: $("$candil" --version | tail -n 1)"
  exit 77
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
export TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR" "$scratch/fuera" "$scratch/salida"
game="$scratch/juego"
cp -r "$game_source" "$game"
echo secreto >"$scratch/fuera/secreto.txt"
out=$scratch/salida
failed=0
fail() { echo "FAIL: $*"; tail -5 "$scratch/log"; failed=1; }

# The editor's first message names the game folder; the server confines itself then.
lsp_input() {
  python3 - "$game" <<'PY'
import json, sys
def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body
root = "file://" + sys.argv[1]
sys.stdout.buffer.write(
    frame({"jsonrpc": "2.0", "id": 1, "method": "initialize",
           "params": {"processId": None, "rootUri": root, "capabilities": {}}}) +
    frame({"jsonrpc": "2.0", "id": 2, "method": "shutdown"}) +
    frame({"jsonrpc": "2.0", "method": "exit"}))
PY
}

# NAME | what it writes (empty: stdout only) | the command line after candil
while IFS='|' read -r name written args; do
  name=${name// /} written=${written// /}
  eval "set -- $args"
  if [ "$name" = lsp ]; then
    lsp_input | CANDIL_TEST_RAW_OPEN="$scratch/fuera/secreto.txt" timeout 60 "$candil" "$@" \
      >"$scratch/log" 2>&1
  else
    printf 'Marta\n\n\n\nn\n' |
      CANDIL_TEST_RAW_OPEN="$scratch/fuera/secreto.txt" timeout 60 "$candil" "$@" \
        >"$scratch/log" 2>&1
  fi
  grep -qF "raw open of $scratch/fuera/secreto.txt: Permission denied" "$scratch/log" ||
    fail "$name: the file outside opened, or it never confined itself"
  if [ -n "$written" ] && [ ! -s "$out/$written" ]; then fail "$name: $written not written"; fi
done <<TOOLS
check    |                     | --check "$game"
words    |                     | --words "$game"
info     |                     | --info "$game"
verify   |                     | --verify "$game"
map      | mapa.svg            | --map "$out/mapa.svg" "$game"
test     | pruebas.info        | --test "$game/pruebas.txt" --coverage "$out/pruebas.info" "$game"
explore  | explorado.json      | --explore --explore-seconds 1 --explore-json "$out/explorado.json" --explore-out "$out/explorado" "$game"
convert  | uno.pcx             | --convert-picture "$game/1.gif" "$out/uno.pcx"
preserve | copia/MANIFEST.sha256 | --preserve "$game" "$out/copia"
lsp      |                     | --lsp
play     | pantalla.png        | --ui plain --clock 12:00:00.00 --screenshot "$out/pantalla.png" "$game"
TOOLS

# A copy that fails goes whole, its folder too, though the confined process may not
# write in the folder above it.
"$candil" --preserve "$scratch/fuera" "$out/nada" >"$scratch/log" 2>&1
[ ! -e "$out/nada" ] || fail "a failed --preserve left its folder"
[ -z "$(ls -A "$TMPDIR")" ] || fail "scratch folders left: $(ls "$TMPDIR")"
[ "$failed" = 0 ] && echo ok
exit "$failed"
