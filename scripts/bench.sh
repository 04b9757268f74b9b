#!/usr/bin/env bash
# Builds the benchmarks in a Release build of their own and runs them offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target bench
export QT_QPA_PLATFORM=offscreen
for b in $(find build-release/bench -maxdepth 1 -type f -executable -name 'bench_*' | sort); do
  echo "== $(basename "$b")"
  "$b" 2>/dev/null
done
