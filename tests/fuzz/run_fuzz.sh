#!/usr/bin/env bash
# make fuzz: runs every fuzz target of BUILD (the fuzz build's tests/fuzz folder) for
# SECONDS, up to CORES at once, and ends with one line: executions, faults, and the
# folder of the crashing inputs.
#   tests/fuzz/run_fuzz.sh BUILD SECONDS CORES
# Each target starts from its committed seeds and reproducers and keeps what it finds
# new in BUILD/work/corpus/NAME (kept from run to run); the inputs of faults go to
# BUILD/work/findings/NAME/, emptied at the start of each run.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
cores=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$build/work
rm -rf "$work/findings" "$work/logs"
mkdir -p "$work/findings" "$work/logs" "$work/corpus"
# Each run plays in a fresh folder and a save syncs its file to disk: in memory both
# cost next to nothing. A target that ends at a fault leaves its folder behind: they
# all go with this one.
scratch_root=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
TMPDIR=$(mktemp -d "$scratch_root/candil-fuzz-run.XXXXXX") || exit 1
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
python3 "$here/make_dictionary.py" "$build/list_commands" >"$work/keywords.dict" || exit 1

run_one() {
  local name=$1
  local options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$work/findings/$name/")
  # The targets that read a game's text files get the words they are made of.
  case $name in
    game_fuzzer | check_fuzzer | world_loader_fuzzer | saved_game_fuzzer)
      options+=(-dict="$work/keywords.dict") ;;
  esac
  local corpora=("$work/corpus/$name" "$here/corpus/$name")
  [ -d "$here/reproducers/$name" ] && corpora+=("$here/reproducers/$name")
  mkdir -p "$work/corpus/$name" "$work/findings/$name"
  (cd "$work" && "$build/$name" "${options[@]}" "${corpora[@]}") >"$work/logs/$name.log" 2>&1
}
export -f run_one
export build seconds here work

mapfile -t targets < <(cd "$build" && ls -- *_fuzzer)
printf '%s\n' "${targets[@]}" | xargs -P "$cores" -I{} bash -c 'run_one {}'

executions=0
faulty=()
for name in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/logs/$name.log" | tail -n 1)
  executions=$((executions + ${runs:-0}))
  if [ -n "$(ls -A "$work/findings/$name")" ]; then faulty+=("$name"); fi
done
summary="fuzz: ${#targets[@]} targets, $seconds s each: $executions executions, ${#faulty[@]} faults"
if [ ${#faulty[@]} -gt 0 ]; then
  echo "$summary (${faulty[*]}): crashing inputs in $work/findings, logs in $work/logs"
  exit 1
fi
echo "$summary"
