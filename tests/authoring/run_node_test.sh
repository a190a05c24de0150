#!/usr/bin/env bash
# The node test of the language server and the VS Code extension:
# run_node_test.sh EXTENSION_DIR CANDIL GAME VERSION VSIX
# Exit 77 (skipped) while the extension's npm packages are not installed (make vscode).
set -u
extension=$1
if [ ! -d "$extension/node_modules/vscode-jsonrpc" ]; then
  echo "no npm packages in $extension: make vscode installs them"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
export XDG_STATE_HOME=$scratch/state TMPDIR=$scratch
export CANDIL=$2 GAME=$3 VERSION=$4
[ -f "$5" ] && export VSIX=$5
cd "$extension" && exec node --test test/
