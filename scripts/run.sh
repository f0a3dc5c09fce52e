#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSENIO_BENCH=OFF -DTARSENIO_TESTS=OFF >/dev/null
cmake --build build --target tarsenio -j"$(nproc)"
exec ./build/tarsenio "$@"
