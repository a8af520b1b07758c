#!/usr/bin/env bash
# Installs with apt-get whatever Corvale needs to build, test and run that this
# Debian 12 machine lacks. Safe to run again: it installs only what is missing,
# and says in one line what that is (nothing when nothing is missing).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl1-mesa-dev libxcb1-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib apache2-bin curl vsftpd desktop-file-utils
  xvfb xauth openbox xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# apt-get's progress goes to a log that is shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${sudo[@]}" apt-get update -qq &&
       "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
         apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing failed: ${missing[*]}" >&2
  exit 1
fi

# vsftpd is there for the tests, which start their own on a port of their own;
# the system service its package brings along is not wanted on port 21.
if printf '%s\n' "${missing[@]}" | grep -qx vsftpd && command -v systemctl >/dev/null 2>&1; then
  "${sudo[@]}" systemctl disable --now vsftpd >/dev/null 2>&1 || true
fi
