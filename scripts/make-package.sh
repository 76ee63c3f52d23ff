#!/usr/bin/env bash
# Installs what is missing, builds Etikor in build/ and makes the Debian
# package there: build/etikor_<version>_<arch>.deb. Install it with
# "apt install ./build/etikor_<version>_<arch>.deb".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target etikor etikor_manuals
(cd "$root/build" && cpack -G DEB)
ls "$root"/build/etikor_*.deb
