#!/usr/bin/env bash
# CI: builds the .deb, validates the desktop entry and the metainfo, installs the package
# and runs the installed program.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

desktop-file-validate packaging/se.veskfonder.Kurvix.desktop
appstreamcli validate --no-net packaging/se.veskfonder.Kurvix.metainfo.xml

deb="$(bash scripts/package.sh | tail -n 1)"
echo "package: $deb"
dpkg-deb --field "$deb" Depends
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null

# The installed files stand where the desktop looks for them.
for f in /usr/bin/kurvix \
         /usr/libexec/kurvix/kurvix-jet \
         /usr/share/applications/se.veskfonder.Kurvix.desktop \
         /usr/share/metainfo/se.veskfonder.Kurvix.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/se.veskfonder.Kurvix.svg \
         /usr/share/icons/hicolor/48x48/apps/se.veskfonder.Kurvix.png; do
  [ -e "$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
desktop-file-validate /usr/share/applications/se.veskfonder.Kurvix.desktop
appstreamcli validate --no-net /usr/share/metainfo/se.veskfonder.Kurvix.metainfo.xml

version="$(/usr/bin/kurvix --version)"
echo "$version"
[ "$version" = "Kurvix 2.0" ] || { echo "unexpected version: $version" >&2; exit 1; }
/usr/bin/kurvix --help | grep -q "Användning:" || { echo "the help is not in Swedish" >&2; exit 1; }
# The installed Access reader runs with the installed libraries.
jetout="$(mktemp -d)"
status="$(/usr/libexec/kurvix/kurvix-jet tests/fixtures/jet/fund-small.mdb "$jetout/Gammal.mdb" 2>/dev/null || true)"
rm -rf "$jetout"
[ "$status" = "converted" ] || { echo "the Access reader failed: $status" >&2; exit 1; }
echo "package check passed"
