#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (on the example fund file at first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target kurvix
exec build/kurvix "$@"
