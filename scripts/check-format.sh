#!/usr/bin/env bash
# Fails when a C++ file of the project differs from the root .clang-format.
# Run by scripts/test.sh; `clang-format -i FILE` mends one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror
