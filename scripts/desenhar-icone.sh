#!/usr/bin/env bash
# Draws the program's icon again into resources/icons (icone_<size>.png and icone.ico):
# builds the small drawing program in a temporary folder and runs it without a display.
# Run it after a change of scripts/icone/desenhar_icone.cpp and commit the files it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
obra=$(mktemp -d)
trap 'rm -rf "$obra"' EXIT
cmake -S scripts/icone -B "$obra" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$obra" >/dev/null
QT_QPA_PLATFORM=offscreen "$obra/desenhar_icone" "$raiz/resources/icons"
ls -l resources/icons/icone*
