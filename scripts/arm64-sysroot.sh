#!/usr/bin/env bash
# Makes an arm64 Debian 12 root in a folder, holding what the core library
# and its tests build and run against (Qt 6 base, zint, CUPS, SIMDe, libc and
# libstdc++ with their headers), for cross-building with
# cmake/toolchain-aarch64.cmake and running under qemu-user.
#
#   arm64-sysroot.sh [DIR]        (default: $ETIKOR_ARM64_SYSROOT or /opt/etikor/sysroot-arm64)
#
# The :arm64 development packages cannot be installed beside the amd64 ones
# on Debian 12 (libzint-dev, for one, is not Multi-Arch: same, and apt would
# remove the amd64 one), so the packages are fetched with an apt of their own
# (its own lists, cache and an empty package database, so it resolves every
# dependency) and unpacked with dpkg -x. The machine's apt and dpkg are not
# touched. Nothing is done when DIR already holds a root for the same list.
set -euo pipefail

sysroot="${1:-${ETIKOR_ARM64_SYSROOT:-/opt/etikor/sysroot-arm64}}"
# The font: the emulated program reads the root's fontconfig, which only
# looks in the root.
packages=(qt6-base-dev libzint-dev libcups2-dev libsimde-dev libzxing-dev libc6-dev libstdc++-12-dev
  fonts-wqy-microhei)
stamp="$sysroot/.etikor-sysroot"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ]; then
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
: >"$work/status"
# The machine's own sources, so the arm64 packages come from the same suites.
sources=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
for f in "${sources[@]}"; do
  [ -f "$f" ] && cp "$f" "$work/$(basename "$f")"
done
apt_opts=(
  -o Dir::State::Lists="$work/lists" -o Dir::State::status="$work/status"
  -o Dir::Cache="$work/cache" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work"
  -o APT::Architecture=arm64 -o APT::Architectures::=arm64
  -o APT::Install-Recommends=false -o Debug::NoLocking=true
  # apt's download user cannot write into our temporary folder.
  -o APT::Sandbox::User=root
)
echo "arm64 root: fetching ${packages[*]} and what they depend on" >&2
apt-get "${apt_opts[@]}" update -q >/dev/null
apt-get "${apt_opts[@]}" install -y -q --download-only "${packages[@]}" >/dev/null

rm -rf "$sysroot.new"
mkdir -p "$sysroot.new"
for deb in "$work"/cache/archives/*.deb; do
  dpkg-deb -x "$deb" "$sysroot.new"
done
# Absolute symbolic links inside the root (libm.so -> /lib/...) would point
# into the machine's own root; make them relative to the root.
find "$sysroot.new" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target="$(readlink "$link")"
  rel="$(realpath -m --relative-to="$(dirname "$link")" "$sysroot.new$target")"
  ln -sfn "$rel" "$link"
done
echo "${packages[*]}" >"$sysroot.new/.etikor-sysroot"
rm -rf "$sysroot"
mv "$sysroot.new" "$sysroot"
echo "arm64 root: $sysroot ($(du -sh "$sysroot" | cut -f1))" >&2
