#!/usr/bin/env bash
# The bundled adventure explored to its end: every place reached, its ending (the
# lighthouse lit, not only the quit words) found, and that ending's --test file passes.
# The budget is in states, so the run is the same however loaded the machine is.
set -eu
candil=$1
game=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/.data" XDG_CONFIG_HOME="$scratch/.config" XDG_STATE_HOME="$scratch/.state"

"$candil" --explore --explore-states 4000 --explore-seconds 100000 \
  --explore-json "$scratch/report.json" --explore-out "$scratch/out" "$game" \
  >"$scratch/report.txt" 2>"$scratch/stderr"
python3 - "$scratch/report.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
if report["unreached_places"]:
    sys.exit("places never reached: %r" % report["unreached_places"])
if len(report["places"]) != 15:
    sys.exit("%d places, not 15" % len(report["places"]))
if not any("FIN" not in ending["input"] for ending in report["endings"]):
    sys.exit("only the quit ending: %r" % report["endings"])
PY
# The lighthouse's ending is the one not reached by the quit words.
ending=$(grep -L -x "> FIN" "$scratch"/out/ending-*.test | head -n 1)
[ -n "$ending" ] || { echo "no ending test but the quit's"; ls "$scratch/out"; exit 1; }
"$candil" --test "$ending" "$game" | tee "$scratch/test.out" | grep -q "1 passed, 0 failed" ||
  { cat "$scratch/test.out" "$ending"; exit 1; }
echo ok
