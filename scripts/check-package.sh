#!/usr/bin/env bash
# CI: builds the .deb, validates the desktop entry, the metainfo, the file type, the manual page
# and the package itself (lintian), installs it and runs the installed program.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "$*" >&2; exit 1; }
bash scripts/install-deps.sh
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

desktop-file-validate packaging/se.veskfonder.Kurvix.desktop
appstreamcli validate --no-net packaging/se.veskfonder.Kurvix.metainfo.xml
# The file type's definition is read by update-mime-database without complaint.
mkdir -p "$work/mime/packages"
cp packaging/se.veskfonder.Kurvix.mime.xml "$work/mime/packages/"
mime_log="$(XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1)"
[ -z "$mime_log" ] || fail "the MIME type does not validate: $mime_log"
[ -f "$work/mime/application/x-vesk-fondfil.xml" ] || fail "the MIME type was not built"

deb="$(bash scripts/install-package.sh | tail -n 1)"
echo "package: $deb"
dpkg-deb --field "$deb" Depends
dpkg-deb --field "$deb" Depends | grep -q "xdg-utils" || fail "xdg-utils is not in Depends"
lintian_rc=0
lintian_log="$(lintian --display-info --fail-on error "$deb" 2>&1)" || lintian_rc=$?
echo "$lintian_log" | grep -v "running with root privileges" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian reports errors"
# No information tag either, but the Swedish word for address taken for a misspelling.
unexpected="$(echo "$lintian_log" | grep "^I: " | grep -v "spelling-error-in-binary Adress Address" || true)"
[ -z "$unexpected" ] || fail "lintian reports information tags: $unexpected"

# The installed files stand where the desktop looks for them.
for f in /usr/bin/kurvix \
         /usr/libexec/kurvix/kurvix-jet \
         /usr/share/applications/se.veskfonder.Kurvix.desktop \
         /usr/share/metainfo/se.veskfonder.Kurvix.metainfo.xml \
         /usr/share/mime/packages/se.veskfonder.Kurvix.xml \
         /usr/share/man/man1/kurvix.1.gz \
         /usr/share/doc/kurvix/copyright \
         /usr/share/doc/kurvix/changelog.gz \
         /usr/share/icons/hicolor/scalable/apps/se.veskfonder.Kurvix.svg \
         /usr/share/icons/hicolor/48x48/apps/se.veskfonder.Kurvix.png; do
  [ -e "$f" ] || fail "missing after install: $f"
done
desktop-file-validate /usr/share/applications/se.veskfonder.Kurvix.desktop
appstreamcli validate --no-net /usr/share/metainfo/se.veskfonder.Kurvix.metainfo.xml

# The manual page formats without warnings and is found by its name.
man_log="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  /usr/share/man/man1/kurvix.1.gz 2>&1 >/dev/null)"
[ -z "$man_log" ] || fail "the manual page has faults: $man_log"
man -w kurvix >/dev/null || fail "man does not find kurvix(1)"

# A fund file is typed as one (the example, written as the program writes it), a plain SQLite
# file stays an SQLite file, and an Access file an Access file.
example="$work/Tarka_exempel.mdb"
{
  sed 's/^--;$/;/' resources/sql/schema.sql; echo ";"
  echo "CREATE TEMP TABLE ExempelDagar (Forsta INTEGER, Sista INTEGER);"
  echo "INSERT INTO ExempelDagar VALUES (45000, 45450);"
  sed 's/^--;$/;/' resources/sql/example.sql; echo ";"
} | sqlite3 "$example"
sqlite3 "$work/vanlig.sqlite3" "CREATE TABLE t (x)"
expect_type() {
  local got
  got="$(xdg-mime query filetype "$1")"
  echo "xdg-mime query filetype $(basename "$1"): $got"
  [ "$got" = "$2" ] || fail "expected $2 for $1"
}
expect_type "$example" application/x-vesk-fondfil
expect_type "$work/vanlig.sqlite3" application/vnd.sqlite3
expect_type tests/fixtures/jet/fund-small.mdb application/vnd.ms-access
grep -q "application/x-vesk-fondfil=.*se.veskfonder.Kurvix.desktop" /usr/share/applications/mimeinfo.cache ||
  fail "the desktop entry is not registered for fund files"
if grep -q "application/vnd.sqlite3=.*se.veskfonder.Kurvix.desktop" /usr/share/applications/mimeinfo.cache; then
  fail "the desktop entry claims every SQLite file"
fi

version="$(/usr/bin/kurvix --version)"
echo "$version"
[ "$version" = "Kurvix 2.0" ] || fail "unexpected version: $version"
/usr/bin/kurvix --help | grep -q "Användning:" || fail "the help is not in Swedish"
/usr/bin/kurvix --help-all | grep -q -- "--platform <" || fail "--help-all does not list Qt's options"
# The installed Access reader runs with the installed libraries.
jetout="$(mktemp -d)"
status="$(/usr/libexec/kurvix/kurvix-jet tests/fixtures/jet/fund-small.mdb "$jetout/Gammal.mdb" 2>/dev/null || true)"
rm -rf "$jetout"
[ "$status" = "converted" ] || fail "the Access reader failed: $status"
echo "package check passed"
