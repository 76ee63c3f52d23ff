#!/usr/bin/env bash
# Makes the CSV fixtures of tests/records/data from the one product list
# products.fods, with LibreOffice Calc exporting headless, as a shop's
# spreadsheet would. Run once by hand when the list changes (LibreOffice is
# not a build or test dependency):
#   apt-get install -y --no-install-recommends libreoffice-calc
#   bash scripts/make-record-fixtures.sh
# Filter options: separator, quote (34 = "), character set (76 = UTF-8,
# 85 = GBK), first line, then 0/false/true, the seventh token saying whether
# every text cell is quoted. LibreOffice 7.4 has no option for a byte-order
# mark, so the BOM copy is the UTF-8 export with EF BB BF put before it, the
# way Excel's "CSV UTF-8" begins.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$root/tests/records/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export_csv() { # name, filter options
  mkdir -p "$work/$1"
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):$2" --outdir "$work/$1" "$data/products.fods" > /dev/null
  cp "$work/$1/products.csv" "$data/products-$1.csv"
}

export_csv utf8 "44,34,76,1,,0,false,true,false,false,false"
export_csv gbk "44,34,85,1,,0,false,true,false,false,false"
export_csv semicolon "59,34,76,1,,0,false,true,false,false,false"
export_csv quote-all "44,34,76,1,,0,true,true,false,false,false"
{ printf '\xEF\xBB\xBF'; cat "$data/products-utf8.csv"; } > "$data/products-utf8-bom.csv"
