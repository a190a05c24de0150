#!/usr/bin/env bash
# --coverage after the bundled walkthrough: a tracefile that lcov's genhtml turns into
# pages, with counts on the lines the walkthrough ran and 0 on one it never reached.
set -eu
candil=$1
game=$2
walkthrough=$3
command -v genhtml >/dev/null || { echo "genhtml (lcov) is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A copy: the walkthrough saves and keeps a diary, which a game played in place writes
# into its own folder, here the source tree.
cp -r "$game" "$scratch/game"
game=$scratch/game
export XDG_DATA_HOME="$scratch/.data" XDG_CONFIG_HOME="$scratch/.config" XDG_STATE_HOME="$scratch/.state"

"$candil" --ui plain --clock 12:00:00.00 --replay "$walkthrough/input" \
  --coverage "$scratch/walkthrough.info" "$game" >/dev/null 2>"$scratch/stderr" </dev/null
grep -q "script lines run: [0-9]* of [0-9]*" "$scratch/stderr"
# The count of one script file's line, or "none".
count() {
  awk -v file="$1" -v line="$2" -F'[:,]' '
    /^SF:/ { current = $0; sub(/^SF:.*\//, "", current) }
    current == file && $1 == "DA" && $2 == line { print $3; found = 1 }
    END { if (!found) print "none" }' "$scratch/walkthrough.info"
}
# Every pass begins at line 14; the lightning of "esperar" (line 160) never came.
first=$(count aventura.i 14)
never=$(count aventura.i 160)
[ "$first" != none ] && [ "$first" -gt 0 ] || { echo "line 14 counted $first"; exit 1; }
[ "$never" = 0 ] || { echo "line 160 counted $never"; exit 1; }
for file in aventura.i estado.i faro.i; do
  grep -q "^SF:.*/$file\$" "$scratch/walkthrough.info" || { echo "no record for $file"; exit 1; }
done
genhtml --quiet --output-directory "$scratch/html" "$scratch/walkthrough.info"
[ -f "$scratch/html/index.html" ]

# --test writes one too, over all its tests.
"$candil" --test "$game/pruebas.txt" --coverage "$scratch/tests.info" "$game" >/dev/null 2>&1
genhtml --quiet --output-directory "$scratch/html2" "$scratch/tests.info"
echo ok
