#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need.
# Only what is missing is installed; nothing is asked.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-l10n-tools qt6-translations-l10n libgl-dev
  libsqlite3-dev sqlite3 libzip-dev libstorm-dev libzint-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils zxing-cpp-tools zbar-tools libxml2-utils unzip
  fonts-dejavu-core
  python3-pyftpdlib mdbtools-dev libssl-dev
  cups-daemon cups-client
  xvfb xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo -n"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
