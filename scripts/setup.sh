#!/usr/bin/env bash
# Installs the Debian packages that building, running, packaging and testing
# Korvo need, when any is missing. Runs as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libgl-dev libxcb1-dev libx11-xcb-dev libglib2.0-dev
  libsqlite3-dev libleveldb-dev
  qt6-translations-l10n
  libgtest-dev
  dpkg-dev file desktop-file-utils xdg-utils lintian
  xvfb xauth openbox x11-utils x11-xserver-utils xdotool wmctrl imagemagick poppler-utils
  metacity mutter cage xwayland dbus
  at-spi2-core python3-pyatspi
  ibus ibus-libpinyin
  fonts-wqy-microhei
  curl python3
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
install_missing() {
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
count=${#missing[@]}
step "Installing $count package$([ "$count" -eq 1 ] || echo s)..." install_missing
