#!/usr/bin/env bash
# The .deb that scripts/package makes: its control data names Debian's runtime packages, it
# unpacks into a root of its own (dpkg-deb, so the machine is left as it is), and the game it
# holds starts headless from there, finding its assets from its own prefix, and draws a frame.
#   package_test.sh FILE.deb
set -euo pipefail
deb="${1:?a .deb}"
id=org.quillmap.Quillmap
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

depends="$(dpkg-deb -f "$deb" Depends)"
echo "package: Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 fonts-noto-cjk libstdc++6; do
  grep -q "$needed" <<<"$depends" || { echo "FAIL: the package does not depend on $needed" >&2; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = quillmap ] || { echo "FAIL: the package is not named quillmap" >&2; exit 1; }
# Every dependency is a package Debian knows.
for dep in $(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/|.*//' | tr -d ' '); do
  apt-cache show "$dep" >/dev/null 2>&1 || { echo "FAIL: Debian has no package $dep" >&2; exit 1; }
done

dpkg-deb -x "$deb" "$root/installed"
for f in usr/bin/quillmap usr/share/quillmap/assets/Localization.csv \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/256x256/apps/$id.png; do
  [ -e "$root/installed/$f" ] || { echo "FAIL: the package has no $f" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/installed/usr/share/applications/$id.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/installed/usr/share/metainfo/$id.metainfo.xml" >/dev/null
fi

# Started from somewhere else, with nothing but its own prefix to find the assets in.
mkdir -p "$root/run" "$root/data"
(cd "$root/run" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME="$root/run" \
  "$root/installed/usr/bin/quillmap" --headless --fixed-dt --frames 90 --data-dir "$root/data" \
  --screenshot "90:$root/run/frame.png" >"$root/run/out.txt" 2>&1) || {
  echo "FAIL: the installed game did not run:" >&2; tail -20 "$root/run/out.txt" >&2; exit 1; }
[ -s "$root/run/frame.png" ] || { echo "FAIL: the installed game drew nothing" >&2; exit 1; }
if grep -q "/work\|$(cd "$(dirname "$0")/../.." && pwd)/assets" "$root/run/out.txt"; then
  echo "FAIL: the installed game read the source tree's assets" >&2; exit 1
fi
echo "package: $deb installs and starts"
