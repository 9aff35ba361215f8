#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (headless), then lists the ten
# slowest test programs, failed or not, so that one drawing near its time limit is seen.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
bash scripts/instalar-dependencias.sh
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build/testes -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOS_BUILD_TESTS=ON
cmake --build build/testes -j"$jobs"
cd build/testes
tempos=$PWD/tempos-testes.xml
rm -f "$tempos"
estado=0
QT_QPA_PLATFORM=offscreen TZ=Europe/Lisbon ctest --output-on-failure -j"$jobs" --output-junit "$tempos" || estado=$?
echo
bash "$raiz/scripts/testes-mais-lentos.sh" "$tempos" 10 || true
exit "$estado"
