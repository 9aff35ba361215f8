#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build/testes -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOS_BUILD_TESTS=ON
cmake --build build/testes -j"$jobs"
cd build/testes
QT_QPA_PLATFORM=offscreen TZ=Europe/Lisbon ctest --output-on-failure -j"$jobs"
