#!/usr/bin/env bash
# Installs the tool chain, Wine, Xvfb and fonts on Debian 12 (as root); does nothing when all are present.
set -euo pipefail

packages=(wine wine32:i386 g++-mingw-w64-i686 binutils-mingw-w64-i686 cmake xvfb xauth googletest libstb-dev
          fonts-wine fonts-liberation fonts-liberation2 x11-apps imagemagick pgdbf
          clang-16 libclang-rt-16-dev llvm-16
          liblua5.4-dev)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
