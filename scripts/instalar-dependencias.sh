#!/usr/bin/env bash
# Installs, from Debian 12's packages, what building, running and testing needs.
set -euo pipefail
pacotes=(
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6serialport6-dev libqrcodegencpp-dev rapidjson-dev
    qt6-translations-l10n
    zbar-tools xvfb
    fonts-noto-color-emoji fonts-dejavu fonts-liberation2 fonts-noto-core
)
em_falta=()
for p in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || em_falta+=("$p")
done
[ ${#em_falta[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${em_falta[@]}"
