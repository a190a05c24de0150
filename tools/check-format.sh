#!/usr/bin/env bash
# Fails when a tracked .cpp or .h file is not in the house style (.clang-format),
# naming each such file; `make format` mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || exit 0
mapfile -t bad < <(clang-format --dry-run "${files[@]}" 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: [a-z]*: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not in the house style (run make format):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
