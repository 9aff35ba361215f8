#!/usr/bin/env bash
# Installs what is missing, builds, installs into ./instalacao and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOS_BUILD_TESTS=OFF
cmake --build build/release -j"$(nproc)"
cmake --install build/release --prefix "$PWD/instalacao"
if [ -x instalacao/CorvalintePOS ]; then
    exec instalacao/CorvalintePOS
fi
exec instalacao/bin/CorvalintePOS_App
