#!/usr/bin/env bash
# Installs what Etikor needs to build, run and test on Debian 12. Idempotent:
# packages already present are left alone, and apt is not touched at all
# when nothing is missing. With ETIKOR_TEST_ARM64=1 it also brings the arm64
# cross compiler, qemu-user and an arm64 root of the libraries
# (scripts/arm64-sysroot.sh), for the arm64 run of scripts/test.sh.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
  libbenchmark-dev libsimde-dev
  python3
  poppler-utils
  cups cups-client cups-filters cups-ipp-utils cups-ppdc ghostscript libcups2-dev lprint
  libzint-dev libzxing-dev fonts-dejavu-core
  clang clang-format libclang-rt-14-dev
  fonts-wqy-microhei fonts-noto-cjk qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  glabels-data
  xvfb xauth xdotool x11-apps
  locales
  lintian desktop-file-utils appstream
)
if [ "${ETIKOR_TEST_ARM64:-0}" = 1 ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

arm64_root() {
  if [ "${ETIKOR_TEST_ARM64:-0}" = 1 ]; then
    "${sudo_cmd[@]}" bash "$(dirname "${BASH_SOURCE[0]}")/arm64-sysroot.sh"
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  arm64_root
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
arm64_root
