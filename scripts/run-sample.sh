#!/usr/bin/env bash
# Installs what is missing, builds Etikor and shows the sample label file:
# its labels and page grid, the sheets as a PDF, and, when there is a
# display, the program's window with the file open.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sample="${1:-$root/samples/price-tags.etk}"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target etikor
etikor="$root/build/src/etikor"

# A first run gets the sample layout, so the labels show at once; an
# existing profile is left as it is.
profile="${XDG_CONFIG_HOME:-$HOME/.config}/应用程序向导生成的本地应用程序/Etikor.conf"
if [ ! -e "$profile" ]; then
  mkdir -p "$(dirname "$profile")"
  cp "$root/samples/sample-profile.conf" "$profile"
  echo "== No settings yet: the sample layout was put in $profile"
fi

echo "== Labels of $sample"
"$etikor" --labels "$sample"
echo "== Page grid"
"$etikor" --grid "$sample"
echo "== Sheets as PDF: $root/build/sample.pdf"
"$etikor" --pdf "$root/build/sample.pdf" "$sample"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== The window (close it to end)"
  "$etikor" "$sample"
else
  echo "== No display here: start \"$etikor $sample\" on a desktop to see the window."
fi
