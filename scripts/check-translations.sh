#!/bin/bash
# Fails when a text of the program has no finished translation: lupdate
# reads the sources into a copy of each translations/etikor_*.ts, and any
# entry it leaves or marks unfinished is listed.
# Usage: check-translations.sh LUPDATE SOURCE_DIR TS_FILE...
set -euo pipefail
lupdate=$1
sources=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent "$sources" -extensions cpp,h -source-language zh_CN -locations none -no-obsolete -ts "$copy"
  if grep -q 'type="unfinished"' "$copy"; then
    echo "$(basename "$ts"): texts without a translation:"
    grep -B1 'type="unfinished"' "$copy" | grep '<source>' | sed 's/^ *//'
    status=1
  fi
done
exit $status
