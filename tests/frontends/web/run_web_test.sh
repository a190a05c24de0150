#!/usr/bin/env bash
# Runs one of the browser build's tests: run_web_test.sh SITE_DIR TEST.js NATIVE_CANDIL
# Exit 77 (skipped) while the site has not been built (make web).
set -u
site=$1 script=$2 candil=$3
if [ ! -f "$site/candil.wasm" ]; then
  echo "no site in $site: make web builds it"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config XDG_STATE_HOME=$scratch/state
export HOME=$scratch
exec node "$script" "$site" "$candil"
