#!/usr/bin/env bash
# The .deb as a player meets it: unpacked into a scratch root (dpkg -x, as an install
# would lay it out), its control fields, its own candil --version, and the bundled
# adventure played in plain mode from where the package put it. That place is read-only:
# as root the game is played as nobody, so that a write there would really be refused,
# and afterwards every installed file must still be what the package holds.
#   installed_package_test.sh PACKAGE_DIR VERSION [VSIX]
# VSIX: the VS Code extension `make vscode` packed, which the package must then hold.
set -u
package_dir=$1 version=$2 vsix=${3:-}
deb=$(ls "$package_dir"/candil_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "no candil_*.deb in $package_dir"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = candil ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
# Taken from the shared libraries: a Depends without them means shlibdeps did not run.
for lib in libsdl2 libncursesw6 libpng16 libssl3 libspeechd2; do
  field Depends | grep -q "$lib" || fail "Depends lacks $lib: $(field Depends)"
done
field Recommends | grep -q fonts-dejavu-core || fail "Recommends lacks the clear font's package"
field Suggests | grep -q speech-dispatcher || fail "Suggests lacks the voice of --speech"

root=$scratch/root
dpkg -x "$deb" "$root" || { echo "dpkg -x failed"; exit 1; }
dpkg-deb -e "$deb" "$scratch/control"
chmod -R a-w "$root/usr"
candil=$root/usr/games/candil
game=$root/usr/share/games/candil/juegos/candil
for file in "$candil" "$game/base.i" "$game/aventura.i" "$root/usr/share/doc/candil/copyright" \
            "$root/usr/share/man/man1/candil.1.gz"; do
  [ -f "$file" ] || fail "the package has no ${file#"$root"}"
done
# The language server's documentation and the editors' files.
grep -q -- 'candil --lsp' "$root/usr/share/doc/candil/manual.md" ||
  fail "the installed manual has no chapter on the language server"
if [ -n "$vsix" ] && [ -f "$vsix" ]; then
  cmp -s "$vsix" "$root/usr/share/candil/editors/candil.vsix" ||
    fail "the package lacks the VS Code extension (/usr/share/candil/editors/candil.vsix)"
fi

# The desktop's view: a valid entry that starts the installed binary and claims no .zip,
# metainfo of this version, and an icon of every size the entry's Icon names.
share=$root/usr/share
entry=$share/applications/org.candil.Candil.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
exec_binary=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/usr/games/$exec_binary" ] || fail "the entry's Exec ($exec_binary) is not the installed binary"
! grep -q '^MimeType=.*application/zip' "$entry" || fail "the entry claims every .zip"
metainfo=$share/metainfo/org.candil.Candil.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream" 2>&1 \
  || { cat "$scratch/appstream"; fail "appstreamcli rejects the metainfo"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
icon_name=$(grep '^Icon=' "$entry" | cut -d= -f2)
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/$icon_name.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "no ${size}x$size icon: $(file "$icon")"
done
[ -f "$share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no scalable icon"

shown=$("$candil" --version | head -n 1)
[ "$shown" = "Candil $version" ] || fail "candil --version says '$shown'"

# The known releases, installed and found from the binary's own place: the bundled
# adventure is named by its fingerprint.
env -i PATH=/usr/bin:/bin HOME="$scratch" LC_ALL=C.UTF-8 LANGUAGE= "$candil" --info "$game" 2>&1 |
  grep -q "^  Release: El último candil" ||
  fail "the installed candil --info does not know the bundled adventure's release"

# The window is a module of the package, opened from beside the installed binary only
# when asked for: the binary itself does not link SDL.
readelf -d "$candil" | grep NEEDED | grep -qi sdl && fail "the installed binary links SDL"
said=$(env -i PATH=/usr/bin:/bin HOME="$scratch" DISPLAY=:4999 LC_ALL=C.UTF-8 LANGUAGE= \
         "$candil" --ui window "$game" 2>&1 </dev/null)
[[ "$said" == *"cannot start SDL video"* ]] ||
  fail "the installed binary does not open its window module: '$said'"

# Its own messages in the player's language, from the catalogues it installed, found from
# the binary's own place. The catalogue of a copy moved elsewhere is made to say the
# no-game message its own way, so that only that catalogue can have said it (not one of
# the build tree's, nor one installed where the package was built for).
moved=$scratch/moved
cp -a "$root" "$moved" && chmod -R u+w "$moved"
mo=$moved/usr/share/locale/es/LC_MESSAGES/candil.mo
msgunfmt "$mo" | sed 's/No hay ningún juego en/Ningún juego hay en/' | msgfmt -o "$mo" - \
  || fail "the package's Spanish catalogue cannot be read back"
mkdir "$scratch/empty"
said=$(env -i PATH=/usr/bin:/bin HOME="$scratch" LC_ALL=C.UTF-8 LANGUAGE=es \
         "$moved/usr/games/candil" --ui plain "$scratch/empty" 2>&1 </dev/null)
[[ "$said" == *"Ningún juego hay en $scratch/empty: falta base.i"* ]] \
  || fail "a moved package does not speak Spanish from its own catalogue: '$said'"
rm -rf "$moved"

# The player's folders, the only places the game may write: its saved game goes there.
home=$scratch/home
mkdir -p "$home/data" "$home/config" "$home/state" "$home/work"
as_player=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$home"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
# Named by its base.i, as a file manager opens it through the desktop entry.
printf 'Marta\n\n\n\nmirar\nguardar\n' >"$scratch/input"
(cd "$home/work" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" \
   XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
   "${as_player[@]}" "$candil" --ui plain --clock 12:00:00.00 "$game/base.i" \
   <"$scratch/input" >"$scratch/stdout" 2>"$scratch/stderr")
status=$?
[ "$status" = 0 ] || fail "playing the installed adventure ended with status $status"
grep -q "Adelante, Marta." "$scratch/stdout" || fail "the installed adventure did not greet the player"
grep -q "Camino de la costa" "$scratch/stdout" || fail "the installed adventure did not reach its first place"
saved=$(find "$home/data/candil/partidas" -name partida.i 2>/dev/null)
[ -n "$saved" ] || fail "the saved game is not in the player's folder: $(find "$home/data" 2>&1)"

# The installed binary finds the bundled games from its own place: started with no game
# where there is none, in a terminal, its picker offers the bundled adventure, with the
# run above left off (its input ended mid-game) waiting in the player's folder.
if command -v tmux >/dev/null 2>&1; then
  socket=$scratch/tmux.sock
  tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$home/work' && env -i PATH=/usr/bin:/bin TERM=xterm LC_ALL=C.UTF-8 HOME='$home' \
       XDG_DATA_HOME='$home/data' ${as_player[*]} '$candil' --ui terminal; sleep 30" \
    2>/dev/null
  offered=""
  for _ in $(seq 100); do
    if tmux -S "$socket" capture-pane -p 2>/dev/null | grep -q "El último candil.*(a game left off is waiting)"; then
      offered=yes
      break
    fi
    sleep 0.1
  done
  [ -n "$offered" ] || fail "the installed picker does not offer the bundled adventure: $(tmux -S "$socket" capture-pane -p 2>&1)"
  tmux -S "$socket" send-keys Escape 2>/dev/null
  tmux -S "$socket" kill-server 2>/dev/null
fi

# Nothing written, changed or added where the package installed.
(cd "$root" && md5sum --quiet -c "$scratch/control/md5sums") || fail "an installed file changed"
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
listed=$(awk '{print $2}' "$scratch/control/md5sums" | sort)
[ "$installed" = "$listed" ] || fail "files appeared in the installed tree: $(comm -23 <(echo "$installed") <(echo "$listed"))"

if [ $failed -ne 0 ]; then
  echo "--- stdout:"; tail -20 "$scratch/stdout"; echo "--- stderr:"; tail -20 "$scratch/stderr"
fi
exit $failed
