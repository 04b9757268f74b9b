#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (on the example fund file at first start).
# The Release build is the benchmarks' folder, not the tests' build/, so neither rebuilds the other.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target kurvix
exec build-release/kurvix "$@"
