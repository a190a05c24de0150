#!/usr/bin/env bash
# candil --explore as an author meets it: the exit status, the files it writes, and a
# finding's input that replays the finding from a fresh start.
set -eu
candil=$1
fixture=$2
writing_fixture=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/.data" XDG_CONFIG_HOME="$scratch/.config" XDG_STATE_HOME="$scratch/.state"

status=0
"$candil" --explore --explore-seconds 20 --explore-json "$scratch/report.json" \
  --explore-out "$scratch/out" "$fixture" >"$scratch/report.txt" 2>"$scratch/stderr" || status=$?
[ "$status" = 1 ] || { echo "exit status $status, not 1 after a run-time error"; exit 1; }
grep -q "File not found in aventura.i line 7" "$scratch/report.txt"
grep -q '"clock": "12:00:00.00"' "$scratch/report.json"
for f in error-1.replay place-2.replay dead-end-1.replay ending-1.replay ending-1.test; do
  [ -f "$scratch/out/$f" ] || { echo "missing $f"; ls "$scratch/out"; exit 1; }
done
# The error's input replays the error from a fresh start, with the recorded clock.
status=0
"$candil" --ui plain --fresh --no-transcript --clock 12:00:00.00 \
  --replay "$scratch/out/error-1.replay" "$fixture" >/dev/null 2>"$scratch/replay.err" </dev/null ||
  status=$?
[ "$status" = 1 ] || { echo "the replay ended with $status"; exit 1; }
grep -q "File not found in aventura.i line 7" "$scratch/replay.err"
# An ending's test passes.
"$candil" --test "$scratch/out/ending-1.test" "$fixture" | grep -q "1 passed, 0 failed"
# The budget options need --explore.
if "$candil" --explore-seconds 3 "$fixture" >/dev/null 2>&1; then
  echo "--explore-seconds without --explore was taken"; exit 1
fi
# --warp starts in the pit that exploring found, plays on from there, and saves nothing.
printf 'mirar\n' | "$candil" --ui plain --warp 4 "$fixture" >"$scratch/warp.out" 2>&1
grep -q "Un pozo sin salida" "$scratch/warp.out"
if find "$scratch/.data" -name 'autosave*' 2>/dev/null | grep -q .; then
  echo "a warped run autosaved"; exit 1
fi
# A warp whose way there writes a file writes it in its scratch folder, confined.
printf 'mirar\n' | "$candil" --ui plain --warp 2 "$writing_fixture" >"$scratch/warp2.out" 2>&1 ||
  { cat "$scratch/warp2.out"; exit 1; }
grep -q "Un pasillo" "$scratch/warp2.out"
if [ -e "$writing_fixture/nota.txt" ]; then
  echo "the warp wrote into the game's folder"; rm -f "$writing_fixture/nota.txt"; exit 1
fi
echo ok
