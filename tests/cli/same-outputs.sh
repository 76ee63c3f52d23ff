#!/usr/bin/env bash
# The commands for scripts give the same output and exit status on another
# architecture as on this one: each command line below runs through the
# reference program (built for this machine) and the program under test
# (cross-built, started through its emulator), with the same profile, and
# their standard output, standard error and status must match. PDFs are
# compared by page count and text, as their bytes carry a date.
#   same-outputs.sh SAMPLES_DIR REFERENCE_PROGRAM -- PROGRAM_COMMAND...
set -euo pipefail
samples="$1"
reference="$2"
[ "$3" = -- ] || { echo "usage: $0 SAMPLES_DIR REFERENCE -- PROGRAM..." >&2; exit 2; }
shift 3
program=("$@")
fail() { echo "same-outputs: $*" >&2; exit 1; }
[ -x "$reference" ] || fail "no reference program $reference: build this machine's first"
command -v pdftotext >/dev/null || { echo "same-outputs: pdftotext is missing, not checked" >&2; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME/应用程序向导生成的本地应用程序"
cp "$samples/sample-profile.conf" "$XDG_CONFIG_HOME/应用程序向导生成的本地应用程序/Etikor.conf"
printf '品名,数量\n苹果,2\n梨,0\n"桃,大",1\n' >"$work/short.csv"
printf 'a,"b\n' >"$work/unclosed.etk"

# One command line a row; OUT stands for an output file, compared after.
rows=(
  "--version"
  "--help"
  "--labels $samples/price-tags.etk"
  "--labels --codepage GBK $samples/gbk-labels.etk"
  "--labels $samples/gbk-labels.etk"
  "--labels $work/unclosed.etk"
  "--grid $samples/price-tags.etk"
  "--grid --sheet 通用·A4-24-70x37 $samples/price-tags.etk"
  "--list-sheets 70x37"
  "--list-sheets"
  "--columns $samples/products.csv"
  "--labels --records $samples/products.csv"
  "--labels --records --quantity-column 数量 --template \${品名}·¥\${单价:%.2f} $samples/products.csv"
  "--labels --records --template \${序号:%03d} --serial-start 41 $work/short.csv"
  "--labels --records --separator tab $work/short.csv"
  "--labels --nonsense $samples/price-tags.etk"
  "--pdf OUT --start 3 --copies 2 $samples/price-tags.etk"
  "--pdf OUT --records --quantity-column 数量 $samples/products.csv"
)
compared=0
for row in "${rows[@]}"; do
  # Words split at spaces; a middle dot in a row stands for a space.
  read -r -a words <<<"$row"
  for side in reference program; do
    args=()
    for word in "${words[@]}"; do
      word="${word//·/ }"
      [ "$word" = OUT ] && word="$work/$side.pdf"
      args+=("$word")
    done
    rm -f "$work/$side.pdf"
    status=0
    if [ $side = reference ]; then
      "$reference" "${args[@]}" >"$work/$side.out" 2>"$work/$side.err" || status=$?
    else
      "${program[@]}" "${args[@]}" >"$work/$side.out" 2>"$work/$side.err" || status=$?
    fi
    echo "$status" >"$work/$side.status"
    if [ -f "$work/$side.pdf" ]; then
      pdfinfo "$work/$side.pdf" | grep '^Pages:' >>"$work/$side.out"
      pdftotext -layout "$work/$side.pdf" - >>"$work/$side.out"
    fi
  done
  for part in status out err; do
    cmp -s "$work/reference.$part" "$work/program.$part" \
      || fail "etikor $row: the $part differs: $(diff "$work/reference.$part" "$work/program.$part" | head -n 20)"
  done
  compared=$((compared + 1))
done
echo "same-outputs: $compared command lines alike"
