#!/usr/bin/env bash
# The manual page names every long option "etikor --help" shows, and groff
# reads it without a warning.
#   check-manpage.sh ETIKOR_BINARY MANUAL_PAGE
set -euo pipefail
binary="$1"
page="$2"
fail() { echo "manpage: $*" >&2; exit 1; }
command -v groff >/dev/null || { echo "manpage: groff is missing, not checked" >&2; exit 77; }

warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
[ -z "$warnings" ] || fail "groff warns: $warnings"

# The page as a reader sees it, where \- is a plain hyphen.
text="$(groff -man -rHY=0 -Tascii -P-cbou "$page" 2>/dev/null)"
options="$(LC_ALL=C.UTF-8 "$binary" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)"
[ "$(wc -l <<<"$options")" -ge 20 ] || fail "--help shows too few options to be the usage: $options"
missing=()
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || missing+=("$option")
done
[ ${#missing[@]} -eq 0 ] || fail "the page lacks ${missing[*]}"
echo "manpage: $(wc -l <<<"$options") options, all in the page"
