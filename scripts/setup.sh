#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/setup.sh          build and test dependencies
#   scripts/setup.sh --bench  also the peers the benchmarks compare against
#   scripts/setup.sh --package  also Debian's tools that build and check the package
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
  qtwebengine5-dev libqt5webchannel5-dev libqt5svg5
  libboost-regex-dev libboost-locale-dev
  libcurl4-openssl-dev zlib1g-dev
  libopencc-dev libxlsxwriter-dev libzip-dev libfreexl-dev
  libattr1-dev libacl1-dev acl libblkid-dev libxxhash-dev
  libqt5x11extras5-dev libx11-dev libxtst-dev
  xvfb xauth x11-utils fonts-noto-cjk unicode-data locales dbus-daemon
  openbox xfwm4
  bindfs dosfstools exfatprogs exfat-fuse fusefat
  uidmap
  python3 python3-fusepy
  gdb
  desktop-file-utils appstream xdg-utils
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(python3-openpyxl findutils)
fi
if [[ "${1:-}" == "--package" ]]; then
  packages+=(dpkg-dev debhelper lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

if ((${#missing[@]} == 0)); then
  echo "setup: all packages present"
else
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The locales the suite is run under: the users' own (zh_CN) and the one the
# name-order tests are checked against from another shell (en_US).
locales=(zh_CN.UTF-8 en_US.UTF-8)
made=()
for l in "${locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}"; then
    made+=("$l")
  fi
done
if ((${#made[@]} > 0)); then
  echo "setup: generating locales ${made[*]}"
  for l in "${made[@]}"; do
    if ! grep -qx "$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  done
  $SUDO locale-gen
fi
