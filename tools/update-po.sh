#!/usr/bin/env bash
# Brings the catalogues in po/ up to date with the Tr("...") texts of the sources: new
# message ids are added untranslated, the translations already there are kept.
#   tools/update-po.sh           update every po/*.po
#   tools/update-po.sh --check   change nothing; fail, naming them, when a text lacks a
#                                translation in some catalogue
set -euo pipefail
cd "$(dirname "$0")/.."
pot=$(mktemp --suffix=.pot)
trap 'rm -f "$pot"' EXIT
find src \( -name '*.cpp' -o -name '*.h' \) | sort |
  xgettext --keyword= --keyword=Tr --from-code=UTF-8 --no-location --files-from=- -o "$pot"
# The browser page's own words, in the same catalogue.
xgettext --language=JavaScript --keyword= --keyword=Tr --from-code=UTF-8 --no-location \
  --join-existing -o "$pot" web/words.js
status=0
for po in po/*.po; do
  if [ "${1:-}" = "--check" ]; then
    msgcmp "$po" "$pot" || { echo "$po: add the translations above (tools/update-po.sh)" >&2; status=1; }
  else
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$pot"
    # The date of each run would make every branch's catalogue clash with the others'.
    sed -i '/^"POT-Creation-Date:/d' "$po"
  fi
done
exit $status
