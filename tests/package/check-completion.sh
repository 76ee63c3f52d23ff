#!/usr/bin/env bash
# Sources the bash completion and asks it what a user's Tab would: options,
# label files, and after -pt's file the private print system's queues.
#   check-completion.sh COMPLETION ETIKOR_BINARY
# CUPS_SERVER must name the private scheduler (tests/printsystem).
set -euo pipefail
completion="$1"
binary="$2"
fail() { echo "completion: $*" >&2; exit 1; }
# Sorted byte by byte, capitals first.
export LC_ALL=C
command -v lpstat >/dev/null || { echo "completion: lpstat is missing, not checked" >&2; exit 77; }
[ -n "${CUPS_SERVER:-}" ] || fail "CUPS_SERVER is not set: the machine's own printers would be asked"

# shellcheck source=/dev/null
source "$completion"

# What the completion offers for the words given, the last being completed,
# sorted, one a line, file names as the last path part.
complete_words() {
  COMP_WORDS=(etikor "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _etikor
  local word
  for word in "${COMPREPLY[@]}"; do basename -- "$word"; done | sort
}

expect() {
  local want="$1"
  shift
  local got
  got="$(complete_words "$@" | tr '\n' ' ' | sed 's/ $//')"
  [ "$got" = "$want" ] || fail "etikor $* <Tab> gives '$got', not '$want'"
}

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/more"
touch "$dir/a.etk" "$dir/b.csv" "$dir/c.etl" "$dir/D.ETK" "$dir/notes.txt" "$dir/out.pdf"

queues="$(lpstat -e | sort | tr '\n' ' ' | sed 's/ $//')"
[ -n "$queues" ] || fail "the print system has no queues"

# want                                    words
expect "--pdf"                            --pd
expect "--quantity-column --quotes"       --q
expect "-Register"                        -R
expect "D.ETK a.etk b.csv c.etl more"     "$dir/"
expect "D.ETK a.etk b.csv c.etl more"     -p "$dir/"
expect "D.ETK a.etk b.csv c.etl more"     --pdf x.pdf "$dir/"
expect "more out.pdf"                     --pdf "$dir/"
expect "$queues"                          -pt "$dir/a.etk" ""
expect "etikor-paused"                    -pt "$dir/a.etk" etikor-pa
expect "etikor-pdf"                       --copies 2 -pt "$dir/a.etk" etikor-pd
expect "label standard"                   --quotes ""
expect ""                                 --start ""

# Every long option the program's usage shows is offered.
offered="$(complete_words --)"
missing=()
for option in $(LC_ALL=C.UTF-8 "$binary" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qxF -- "$option" <<<"$offered" || missing+=("$option")
done
[ ${#missing[@]} -eq 0 ] || fail "not offered: ${missing[*]}"
echo "completion: options, files and queues as expected"
