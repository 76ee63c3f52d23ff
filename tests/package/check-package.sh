#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it: its control
# fields and contents, lintian (no errors), then installs it, runs the
# installed program (--version, a PDF of the sample whose creator names the
# version) and removes it, checking that nothing it installed is left.
# As root the package is installed with apt on this machine (as CI runs); as
# anyone else it is unpacked into a temporary root and run from there.
#
#   check-package.sh BUILD_DIR VERSION LABEL_FILE PROFILE
# Exit status 77: a tool the check needs is missing.
set -euo pipefail
build="$1"
version="$2"
labels="$3"
profile_seed="$4"

fail() { echo "package: $*" >&2; exit 1; }
for tool in cpack dpkg-deb lintian pdfinfo; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing, not checked" >&2; exit 77; }
done

work="$(mktemp -d)"
installed=""
cleanup() {
  if [ -n "$installed" ]; then
    dpkg --purge etikor >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

arch="$(dpkg --print-architecture)"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$work/cpack.log")"
deb="$work/out/etikor_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

# The control fields: one version, the libraries found in the binary, a CJK font.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = etikor ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
depends="$(field Depends)"
for wanted in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libzint libcups2 libc6 \
  "fonts-wqy-microhei | fonts-noto-cjk"; do
  [[ $depends == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done

# Everything in its place.
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/etikor \
  /usr/share/applications/org.etikor.Etikor.desktop \
  /usr/share/metainfo/org.etikor.Etikor.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/etikor.svg /usr/share/pixmaps/etikor.xpm \
  /usr/share/mime/packages/etikor.xml \
  /usr/share/man/man1/etikor.1.gz \
  /usr/share/bash-completion/completions/etikor \
  /usr/share/doc/etikor/copyright /usr/share/doc/etikor/changelog.gz \
  /usr/share/etikor/sheets/etikor.sheets; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
if grep -v '/$' "$work/contents" | grep -v '^/usr/' >/dev/null; then
  fail "files outside /usr: $(grep -v '^/usr/' "$work/contents" | tr '\n' ' ')"
fi

# lintian: an error or a warning fails (the README lists what it says).
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian.log" >&2; then
  fail "lintian reports errors or warnings"
fi

# The version everywhere the package shows it.
dpkg-deb -x "$deb" "$work/root"
zcat "$work/root/usr/share/man/man1/etikor.1.gz" | grep -q "^\.TH ETIKOR 1 .*\"Etikor $version\"" \
  || fail "the manual page does not name version $version"
zcat "$work/root/usr/share/doc/etikor/changelog.gz" | head -n 1 | grep -qF "etikor ($version)" \
  || fail "the changelog's entry is not $version"
grep -qF "<release version=\"$version\"" "$work/root/usr/share/metainfo/org.etikor.Etikor.metainfo.xml" \
  || fail "the metainfo's release is not $version"

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  if dpkg-query -W -f='${Status}' etikor 2>/dev/null | grep -q "install ok installed"; then
    echo "package: etikor is already installed here; leaving it alone, checking the unpacked root" >&2
    prefix="$work/root/usr"
  else
    installed=yes
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install failed: $(cat "$work/apt.log")"
    dpkg -L etikor >"$work/listed"
    prefix=/usr
  fi
else
  prefix="$work/root/usr"
fi

# The installed program, with a profile of its own.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/应用程序向导生成的本地应用程序" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$profile_seed" "$XDG_CONFIG_HOME/应用程序向导生成的本地应用程序/Etikor.conf"
[ "$("$prefix/bin/etikor" --version)" = "Etikor $version" ] || fail "--version says '$("$prefix/bin/etikor" --version)'"
"$prefix/bin/etikor" --pdf "$work/sample.pdf" "$labels" 2>"$work/pdf.err" || fail "--pdf failed: $(cat "$work/pdf.err")"
pdfinfo "$work/sample.pdf" >"$work/pdfinfo"
grep -qx "Pages: *2" "$work/pdfinfo" || fail "the sample's PDF is not two sheets: $(cat "$work/pdfinfo")"
grep -qx "Creator: *Etikor $version" "$work/pdfinfo" || fail "the PDF's creator is not Etikor $version: $(cat "$work/pdfinfo")"

if [ -n "$installed" ]; then
  # Removal leaves nothing the package installed: every file dpkg listed is gone.
  apt-get purge -y -q -o DPkg::Lock::Timeout=300 etikor >"$work/apt.log" 2>&1 || fail "apt-get purge failed: $(cat "$work/apt.log")"
  installed=""
  left=()
  while IFS= read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && left+=("$path")
  done <"$work/listed"
  [ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
  ! dpkg-query -W -f='${Status}' etikor 2>/dev/null | grep -q "installed" || fail "dpkg still lists etikor"
  # Folders only the package used go too.
  for dir in /usr/share/etikor /usr/share/doc/etikor; do
    [ ! -e "$dir" ] || fail "$dir is left after removal"
  done
fi
echo "package: $(basename "$deb") checked"
