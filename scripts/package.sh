#!/usr/bin/env bash
# Builds the Debian package of the program in a Release build of its own (build-package/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-package -j"$(nproc)" --target kurvix
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/kurvix_*.deb
