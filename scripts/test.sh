#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors (the benchmarks too, so
# that they keep building), and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
python3 scripts/check-includes.py
python3 scripts/check-builddirs.py
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DVESK_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
cmake --build build -j"$(nproc)" --target bench
bash scripts/check-home.sh build --output-on-failure -j"$(nproc)"
