#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ in build-fuzz (clang, with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer) and runs
# each for a bounded time, starting from a copy of its seed corpus in
# fuzz/corpus/<target> (the repository's corpus is never written to).
#
#   ETIKOR_FUZZ_SECONDS   seconds per target (default 60; fuzz_outlinefont,
#                         a small builder, gets two fifths of it; fuzz_records
#                         and fuzz_templates 20 s, fuzz_layoutfile 30 s,
#                         fuzz_blocktext 20 s, unless it is set)
#   ETIKOR_FUZZ_TARGETS   which targets, space-separated (default all nine)
#   ETIKOR_FUZZ_PORTABLE  1: the core built with ETIKOR_PORTABLE_SIMD, in
#                         build-fuzz-portable; by default only the targets
#                         that read label files
#
# A crash, a leak, a timeout or any sanitizer report makes the script exit
# non-zero; the reproducer stays in build-fuzz/findings/<target>/, and
#   build-fuzz/fuzz/<target> <reproducer>
# runs it again (build-fuzz-portable/ for a portable run).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${ETIKOR_FUZZ_SECONDS:-60}"
if [ "${ETIKOR_FUZZ_PORTABLE:-0}" = 1 ]; then
  build="$root/build-fuzz-portable"
  portable=ON
  default_targets="fuzz_csvfile fuzz_import"
else
  build="$root/build-fuzz"
  portable=OFF
  default_targets="fuzz_csvfile fuzz_import fuzz_settings fuzz_sheets fuzz_outlinefont fuzz_records fuzz_templates fuzz_layoutfile fuzz_blocktext"
fi
read -r -a targets <<< "${ETIKOR_FUZZ_TARGETS:-$default_targets}"

# Longest input per target: a label file of a few KiB (big fields are made
# inside the target), a few dozen stored values, a small template file, a
# few dozen glyphs.
declare -A max_len=([fuzz_csvfile]=4096 [fuzz_import]=4096 [fuzz_settings]=2048 [fuzz_sheets]=8192
  [fuzz_outlinefont]=4096 [fuzz_records]=4096 [fuzz_templates]=1024 [fuzz_layoutfile]=8192 [fuzz_blocktext]=1024)
# libFuzzer looks for leaks after any input that ends with more allocations
# than it freed. QSettings keeps recently parsed files in a cache of its own,
# and the profile store parses a fresh copy of the file at each change, so
# settings inputs rarely balance and each check costs a scan of the heap
# (five times fewer runs). There LeakSanitizer looks once, at exit: a leak
# still fails the run, with its stack in the log but no reproducer.
declare -A extra=([fuzz_csvfile]="" [fuzz_import]="" [fuzz_settings]="-detect_leaks=0" [fuzz_sheets]=""
  [fuzz_outlinefont]="" [fuzz_records]="" [fuzz_templates]="" [fuzz_layoutfile]="" [fuzz_blocktext]="")
# The outline-font builder is small and each run loads a font: a short
# share of the budget finds what it can, and keeps the CI's fuzzing time
# about where it was.
declare -A share=([fuzz_outlinefont]=40)
# The records table, the templates and the block words are small readers: 20 s each is
# enough for a CI run, unless ETIKOR_FUZZ_SECONDS asks for more.
# A layout file is one small reader with a logo decoder behind it: 30 s.
declare -A budget=([fuzz_records]=20 [fuzz_templates]=20 [fuzz_layoutfile]=30 [fuzz_blocktext]=20)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DETIKOR_BUILD_FUZZ=ON -DETIKOR_BUILD_TESTS=OFF -DETIKOR_BUILD_BENCH=OFF -DETIKOR_PORTABLE_SIMD="$portable"
cmake --build "$build" --target "${targets[@]}"

# The targets bind a temporary profile of their own, in TMPDIR; this keeps
# anything else Qt might look up away from the user's configuration too,
# and what a crashed target leaves behind goes with the scratch folder.
# Memory is much faster than a disk for the profile's synced writes.
scratch="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tmp"
export XDG_CONFIG_HOME="$scratch/config"
export TMPDIR="$scratch/tmp"
export LC_ALL=C.UTF-8
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

failed=()
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  findings="$build/findings/$target"
  log="$build/findings/$target.log"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$findings"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"

  status=0
  target_seconds=$(( seconds * ${share[$target]:-100} / 100 ))
  if [ -z "${ETIKOR_FUZZ_SECONDS:-}" ] && [ -n "${budget[$target]:-}" ]; then
    target_seconds="${budget[$target]}"
  fi
  "$build/fuzz/$target" "$corpus" -max_total_time="$target_seconds" -max_len="${max_len[$target]}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    ${extra[$target]} > "$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} runs in ${target_seconds} s (${rate:-?}/s), nothing found"
  else
    echo "$target: FAILED (exit $status) after ${runs:-?} runs; log $log" >&2
    grep -E "ERROR|FUZZ_CHECK|runtime error|SUMMARY|Test unit written" "$log" | head -n 20 >&2 || true
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]} (reproducers in $build/findings)" >&2
  exit 1
fi
