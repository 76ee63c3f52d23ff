#!/usr/bin/env bash
# Installs what Etikor needs to build, run and test on Debian 12. Idempotent:
# packages already present are left alone, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
  libbenchmark-dev libsimde-dev
  python3
  poppler-utils
  cups cups-client cups-filters cups-ipp-utils ghostscript libcups2-dev
  libzint-dev libzxing-dev fonts-dejavu-core
  clang clang-format libclang-rt-14-dev
  fonts-wqy-microhei fonts-noto-cjk qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  glabels-data
  xvfb xauth xdotool x11-apps
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
