#!/usr/bin/env bash
# Installs what the builds and the tests use on Debian 12 (as root), from a bare system up: the
# native and the cross tool chain, Wine, Xvfb and fonts. Does nothing when all are present; waits
# while another install holds the package manager's lock.
set -euo pipefail

packages=(
    g++ make cmake                                 # native build
    g++-mingw-w64-i686 binutils-mingw-w64-i686     # cross build
    googletest libstb-dev
    wine wine32:i386
    xvfb xauth x11-apps imagemagick
    fonts-wine fonts-liberation fonts-liberation2
    pgdbf
    ghostscript                                    # renders the test printer's PostScript
    python3                                        # reads the INI files the tests write
    fp-utils                                       # chmcmd, for a compiled help file
    liblua5.4-dev                                  # the benchmarks' peer
    clang-16 libclang-rt-16-dev llvm-16            # fuzzing
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

# apt-get, tried again while another apt-get or dpkg holds a lock. DPkg::Lock::Timeout covers
# dpkg's lock; the package lists have a lock of their own, which apt-get does not wait for.
apt_get() {
    local errors
    errors=$(mktemp)
    for _ in $(seq 120); do
        if apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return 0
        fi
        cat "$errors" >&2
        grep -q 'Could not get lock' "$errors" || { rm -f "$errors"; return 1; }
        echo "setup: another install holds the package manager's lock; waiting" >&2
        sleep 5
    done
    rm -f "$errors"
    return 1
}

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
