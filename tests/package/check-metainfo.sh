#!/usr/bin/env bash
# The AppStream metainfo and the desktop entry pass their validators, and
# the metainfo's id and launchable name the desktop entry as installed.
#   check-metainfo.sh METAINFO DESKTOP_ENTRY INSTALLED_DESKTOP_NAME
set -euo pipefail
metainfo="$1"
desktop="$2"
installed_name="$3"
fail() { echo "metainfo: $*" >&2; exit 1; }
for tool in appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "metainfo: $tool is missing, not checked" >&2; exit 77; }
done

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate rejects $desktop: $out"
[ -z "$out" ] || fail "desktop-file-validate warns: $out"

id="$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")"
launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
[ "$id.desktop" = "$installed_name" ] || fail "the id $id does not name the installed $installed_name"
[ "$launchable" = "$installed_name" ] || fail "the launchable $launchable is not the installed $installed_name"
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$(basename "$metainfo") is not named after $id"
# What the metainfo says is provided is what the desktop entry and the package carry.
mime="$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")"
grep -qF "<mediatype>$mime</mediatype>" "$metainfo" || fail "the metainfo does not provide $mime"
grep -qF "<binary>etikor</binary>" "$metainfo" || fail "the metainfo does not provide the binary"
for lang in en zh-CN; do
  if [ $lang = en ]; then pattern='<summary>'; else pattern="<summary xml:lang=\"$lang\">"; fi
  grep -qF "$pattern" "$metainfo" || fail "no summary for $lang"
done
echo "metainfo: $id valid, desktop entry valid"
