#!/usr/bin/env bash
# Installs, from Debian 12's packages, what building, running and testing needs. Only
# what is missing is fetched: once everything is installed nothing touches the network.
# With --verificar it only reports what is missing (exit status 1 when something is).
set -euo pipefail
# Real package names only: a virtual name (one that another package provides) is never
# installed under its own name, so the check below would fetch it again at every run.
pacotes=(
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-serialport-dev libqrcodegencpp-dev rapidjson-dev
    libsqlite3-dev
    qt6-translations-l10n
    zbar-tools xvfb
    fonts-noto-color-emoji fonts-dejavu fonts-liberation2 fonts-noto-core
)
so_verificar=0
case "${1:-}" in
    "") ;;
    --verificar) so_verificar=1 ;;
    *) echo "usage: $0 [--verificar]" >&2; exit 2 ;;
esac
em_falta=()
for p in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || em_falta+=("$p")
done
if [ ${#em_falta[@]} -eq 0 ]; then
    echo "Dependencies: nothing to install."
    exit 0
fi
echo "Dependencies to install: ${em_falta[*]}"
[ "$so_verificar" -eq 1 ] && exit 1
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${em_falta[@]}"
