#!/usr/bin/env bash
# Installs what is missing, checks the format, builds Etikor and runs every test twice: in the
# normal build, then in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; runs the label tests once more with the reader
# and decoder on SIMDe's portable path (ETIKOR_PORTABLE_SIMD), which machines
# with neither SSE2 nor NEON get, then fuzzes the core for a few minutes
# (scripts/fuzz.sh), that path briefly too. With ETIKOR_TEST_ARM64=1 (CI
# sets it) it also cross-builds the core and its tests for arm64 and runs
# them under qemu-user, on the NEON path. Exits non-zero when anything
# fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/scripts/install-deps.sh"

echo "== Format (clang-format --dry-run -Werror)"
bash "$root/scripts/check-format.sh"

echo "== Build and test (RelWithDebInfo)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j 2

echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DETIKOR_SANITIZE=ON -DETIKOR_BUILD_BENCH=OFF
cmake --build "$root/build-asan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j 2

echo "== Label tests with the portable vector path"
cmake -S "$root" -B "$root/build-portable" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DETIKOR_PORTABLE_SIMD=ON -DETIKOR_BUILD_BENCH=OFF
cmake --build "$root/build-portable" --target tst_csvfile tst_etikordoc tst_quotestyle tst_faults
ctest --test-dir "$root/build-portable" --output-on-failure -j 2 -R '^tst_(csvfile|etikordoc|quotestyle|faults)$'

if [ "${ETIKOR_TEST_ARM64:-0}" = 1 ]; then
  echo "== arm64: the core's tests, cross-built, under qemu-user (emulated)"
  arm64_start=$SECONDS
  # The reader, decoding, documents, grid, plan, settings and barcodes; and
  # the commands for scripts (same_outputs: the arm64 program's outputs
  # against this machine's). Windows, painting and printing stay on amd64.
  arm64_tests=(tst_csvfile tst_etikordoc tst_quotestyle tst_pagegrid tst_sheetplan
    tst_profilestore tst_layoutsettings tst_numbertext tst_printercalibration tst_barcodesettings
    tst_textblocks tst_qrmask tst_barcodesymbol tst_barcodecache)
  cmake -S "$root" -B "$root/build-arm64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-aarch64.cmake" -DETIKOR_BUILD_BENCH=OFF \
    -DETIKOR_REFERENCE_PROGRAM="$root/build/src/etikor"
  cmake --build "$root/build-arm64" --target "${arm64_tests[@]}" etikor
  arm64_tests+=(same_outputs)
  # The reader must be on NEON here, not SIMDe's plain C: its byte compares
  # are NEON's cmeq on 16 bytes.
  # (grep reads it all: -q would leave objdump to die of a broken pipe.)
  aarch64-linux-gnu-objdump -d "$root/build-arm64/tests/labels/tst_csvfile" | grep -E 'cmeq\s+v[0-9]+\.16b' >/dev/null \
    || { echo "arm64: the label reader was not built for NEON" >&2; exit 1; }
  arm64_pattern="$(IFS='|'; echo "${arm64_tests[*]}")"
  ctest --test-dir "$root/build-arm64" --output-on-failure -j 2 -R "^(${arm64_pattern})\$"
  echo "arm64: built and tested in $((SECONDS - arm64_start)) s"
fi

echo "== Fuzz the core (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)"
bash "$root/scripts/fuzz.sh"

echo "== Fuzz the label reader and import on the portable vector path"
ETIKOR_FUZZ_PORTABLE=1 ETIKOR_FUZZ_SECONDS=20 bash "$root/scripts/fuzz.sh"
