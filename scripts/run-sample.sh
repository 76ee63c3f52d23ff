#!/usr/bin/env bash
# Installs what is missing, builds Etikor and shows the sample label file:
# its labels, then the page grid the current settings give it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sample="${1:-$root/samples/price-tags.etk}"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target etikor

echo "== Labels of $sample"
"$root/build/src/etikor" --labels "$sample"
echo "== Page grid"
"$root/build/src/etikor" --grid "$sample"
