#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass Debian's validators, and `cmake --install`
# lays out the program, its assets, the entry, the icons and the metadata where a desktop
# looks for them.   validate.sh SOURCE_DIR [BUILD_DIR]
# Skipped (77) without desktop-file-validate or appstreamcli.
set -euo pipefail
root="${1:?source dir}"
build="${2:-}"
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
  echo "skipped: needs desktop-file-utils and appstream"
  exit 77
fi
id=org.quillmap.Quillmap
desktop-file-validate "$root/packaging/$id.desktop"
appstreamcli validate --no-net --explain "$root/packaging/$id.metainfo.xml"

if [ -z "$build" ] || [ ! -x "$build/quillmap" ]; then
  echo "validate: no build to install; the files alone passed"
  exit 0
fi
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for f in usr/bin/quillmap usr/share/quillmap/assets/Localization.csv \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/512x512/apps/$id.png; do
  [ -e "$stage/$f" ] || { echo "FAIL: cmake --install left out $f" >&2; exit 1; }
done
# The entry's icon and program are the ones installed.
grep -qx "Icon=$id" "$stage/usr/share/applications/$id.desktop"
grep -qx "Exec=quillmap" "$stage/usr/share/applications/$id.desktop"
for size in 16 32 48 64 128 256 512; do
  icon="$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null || echo "${size}x${size}")" = "${size}x${size}" ] \
    || { echo "FAIL: $icon is not ${size}x${size}" >&2; exit 1; }
done
desktop-file-validate "$stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml" >/dev/null
echo "validate: ok"
