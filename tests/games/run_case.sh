#!/usr/bin/env bash
# Plays one end-to-end case through plain mode and compares what it printed.
#   CASE/base.i, CASE/aventura.i, ...   the game (copied to a scratch folder first, so that
#                                       saved games and side files never touch the tree)
#   CASE/input       what the player types (stdin; absent: no input)
#   CASE/args        extra options, one line (default: --clock 12:00:00.00)
#   CASE/expected    the expected stdout
#   CASE/expected.status     expected exit status (default 0)
#   CASE/expected.screen.txt the --screenshot text dump expected at the end (optional)
#   CASE/expected.stderr     text that stderr must contain (optional)
#   CASE/setup.sh    run in the scratch folder before playing (optional)
#   CASE/input.before  a first run with this input (and CASE/args.before, default as args)
#                    before the one compared, as a player who left the game (optional)
#   CASE/expected.files/NAME  files the run must leave in the scratch folder (optional)
#   CASE/language    one line: the LANGUAGE that Candil's own messages are in (default:
#                    none, so English whatever the developer's locale)
#   CASE/game_dir    one line: a game folder relative to the repository root, copied into
#                    the scratch folder before the case's own files (optional; lets a case
#                    play a bundled game without a copy of it)
# A mismatch writes expected.actual (and friends) beside the expected file.
set -u
candil=$1
case_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Candil's own files (autosave, snapshots, transcripts) never go into a real player's folder.
export XDG_DATA_HOME="$scratch/.data" XDG_CONFIG_HOME="$scratch/.config" XDG_STATE_HOME="$scratch/.state"
if [ -f "$case_dir/game_dir" ]; then
  repo_root=$(cd "$(dirname "$0")/../.." && pwd)
  cp -r "$repo_root/$(head -n 1 "$case_dir/game_dir" | tr -d '\r')"/. "$scratch"/
fi
cp -r "$case_dir"/. "$scratch"/
rm -rf "$scratch"/expected* "$scratch"/input* "$scratch"/args* "$scratch"/game_dir "$scratch"/language
export LC_ALL=C.UTF-8 LANGUAGE=
[ -f "$case_dir/language" ] && LANGUAGE=$(head -n 1 "$case_dir/language" | tr -d '\r')
args="--clock 12:00:00.00"
[ -f "$case_dir/args" ] && args=$(head -n 1 "$case_dir/args")
[ -f "$case_dir/setup.sh" ] && (cd "$scratch" && bash ./setup.sh)
if [ -f "$case_dir/input.before" ]; then
  args_before="--clock 12:00:00.00"
  [ -f "$case_dir/args.before" ] && args_before=$(head -n 1 "$case_dir/args.before")
  # shellcheck disable=SC2086
  (cd "$scratch" && "$candil" --ui plain $args_before "$scratch" <"$case_dir/input.before" >/dev/null 2>&1)
fi
input=/dev/null
[ -f "$case_dir/input" ] && input="$case_dir/input"
shot=()
[ -f "$case_dir/expected.screen.txt" ] && shot=(--screenshot "$scratch/screen.txt")
# Run inside the scratch folder, so that file options in `args` name its files.
# shellcheck disable=SC2086
(cd "$scratch" && "$candil" --ui plain $args "${shot[@]}" "$scratch" <"$input" >"$scratch/stdout" 2>"$scratch/stderr")
status=$?
failed=0
want_status=0
[ -f "$case_dir/expected.status" ] && want_status=$(tr -d '[:space:]' <"$case_dir/expected.status")
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"; failed=1
fi
if ! cmp -s "$scratch/stdout" "$case_dir/expected"; then
  cp "$scratch/stdout" "$case_dir/expected.actual"
  diff -u "$case_dir/expected" "$scratch/stdout" | head -40
  failed=1
else
  rm -f "$case_dir/expected.actual"
fi
if [ ${#shot[@]} -gt 0 ]; then
  if ! cmp -s "$scratch/screen.txt" "$case_dir/expected.screen.txt"; then
    cp "$scratch/screen.txt" "$case_dir/expected.screen.txt.actual" 2>/dev/null
    echo "screenshot differs:"; diff -u "$case_dir/expected.screen.txt" "$scratch/screen.txt" | head -40
    failed=1
  fi
fi
if [ -d "$case_dir/expected.files" ]; then
  for want in "$case_dir"/expected.files/*; do
    name=$(basename "$want")
    if ! cmp -s "$want" "$scratch/$name"; then
      echo "file $name differs:"; diff -u "$want" "$scratch/$name" | head -20
      [ -f "$scratch/$name" ] && cp "$scratch/$name" "$case_dir/$name.actual"
      failed=1
    fi
  done
fi
if [ -f "$case_dir/expected.stderr" ] && ! grep -qF -f "$case_dir/expected.stderr" "$scratch/stderr"; then
  echo "stderr lacks the expected text:"; cat "$scratch/stderr"; failed=1
fi
[ $failed -eq 0 ] || { echo "--- stderr:"; head -20 "$scratch/stderr"; }
exit $failed
