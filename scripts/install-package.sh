#!/usr/bin/env bash
# Builds the Debian package and installs it with apt-get: as root directly, else through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="$(bash scripts/package.sh | tail -n 1)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# --reinstall: a rebuilt package of the same version replaces the installed one.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install --reinstall -y -qq "./$deb" >/dev/null
echo "$deb"
