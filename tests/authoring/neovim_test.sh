#!/bin/bash
# candil --lsp under Neovim's built-in client (Debian's neovim, headless), on a copy of
# the bundled adventure. Usage: neovim_test.sh CANDIL GAME_DIR CLIENT_LUA
set -euo pipefail
candil=$1 game=$2 client=$3
command -v nvim >/dev/null || { echo "nvim is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$game" "$scratch/juego"
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
       XDG_STATE_HOME=$scratch/state XDG_CACHE_HOME=$scratch/cache
status=0
timeout 60 nvim --headless -u NONE -i NONE -n \
  --cmd "lua _G.candil_program = '$candil'; _G.candil_game = '$scratch/juego'" \
  -c "luafile $client" >"$scratch/out" 2>&1 || status=$?
cat "$scratch/out"
[ "$status" -eq 0 ] || exit 1
grep -q '^ok: completion' "$scratch/out"
cmp -s <(cd "$game" && find . -type f | sort | xargs sha1sum) \
       <(cd "$scratch/juego" && find . -type f | sort | xargs sha1sum) \
  || { echo "FAIL: the server wrote into the game folder"; exit 1; }
echo "ok: the game folder is as it was"
