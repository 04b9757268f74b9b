#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, run and be tested.
set -euo pipefail
packages=(cmake g++ make clang-format qt6-base-dev libqt6sql6-sqlite fonts-liberation2 xvfb poppler-utils
  pkg-config mdbtools-dev libsqlite3-dev mdbtools sqlite3
  libcsv-dev qt6-translations-l10n desktop-file-utils appstream dpkg-dev file python3
  xdg-utils shared-mime-info libfile-mimeinfo-perl lintian man-db openssl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
