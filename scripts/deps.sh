#!/usr/bin/env bash
# Installs with apt-get whatever Corvale needs to build, test and run that this
# Debian 12 machine lacks. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl1-mesa-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib apache2-bin curl vsftpd
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

# vsftpd is there for the tests, which start their own on a port of their own;
# the system service its package brings along is not wanted on port 21.
if printf '%s\n' "${missing[@]}" | grep -qx vsftpd && command -v systemctl >/dev/null 2>&1; then
  "${sudo[@]}" systemctl disable --now vsftpd >/dev/null 2>&1 || true
fi
