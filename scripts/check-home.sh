#!/usr/bin/env bash
# Runs the tests (ctest in the build folder given first, with the arguments after it) as a saver
# who builds the program would: HOME is a home that holds settings and data, and no XDG folder
# is named. The tests must leave that home as it was, byte for byte, and nothing behind in the
# folder of temporary files they are given.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
home=$(mktemp -d "${TMPDIR:-/tmp}/vesk-saver-home-XXXXXX")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vesk-test-tmp-XXXXXX")
trap 'rm -rf "$home"; [ -n "${KEEP_TMP:-}" ] || rm -rf "$tmp"' EXIT

# The saver's own settings and fund file, and Qt's settings of the file dialogs.
mkdir -p "$home/.config/VeskFonder" "$home/.local/share/VeskFonder/Säkerhetskopior" "$home/Dokument"
printf '[StartUp]\nStartPath=%s\nStartX=1\n' "$home/Dokument/Mina fonder.mdb" >"$home/.config/VeskFonder/VeskFonder.conf"
printf '[FileDialog]\nlastVisited=file://%s/Dokument\n' "$home" >"$home/.config/QtProject.conf"
head -c 65536 /dev/urandom >"$home/Dokument/Mina fonder.mdb"
cp "$home/Dokument/Mina fonder.mdb" "$home/.local/share/VeskFonder/Db0.dat"
cp "$home/Dokument/Mina fonder.mdb" "$home/.local/share/VeskFonder/Säkerhetskopior/Mina fonder 2006-02-09.mdb"

# Every name with its kind, mode, size and time of change, and every file's hash.
listing() {
    (cd "$home" && find . -printf '%y %m %s %T@ %p\n' | LC_ALL=C sort &&
        find . -type f -exec sha256sum {} + | LC_ALL=C sort -k2)
}
before=$(listing)
status=0
(cd "$build" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
    -u XDG_RUNTIME_DIR -u VESK_TEST_HOME HOME="$home" TMPDIR="$tmp" ctest "$@") || status=$?
after=$(listing)
if [ "$before" != "$after" ]; then
    echo "The tests changed the home they ran in:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    exit 1
fi
echo "The home the tests ran in is as it was."
left=$(cd "$tmp" && find . -mindepth 1 -maxdepth 2 | LC_ALL=C sort)
if [ -n "$left" ]; then
    echo "The tests left these in their folder of temporary files:" >&2
    echo "$left" | head -40 >&2
    exit 1
fi
exit "$status"
