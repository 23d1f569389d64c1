#!/usr/bin/env bash
# Installs the Debian packages Tagsmith needs to build, run and test.
# Quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
    # build
    g++ make cmake ninja-build pkg-config
    libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
    # PNG and PDF pictures through cairo (the icon, the export module, the
    # tools and the tests)
    libcairo2-dev
    # the Debian package: its library dependencies, the desktop entry's
    # check, the manual page's
    dpkg-dev file desktop-file-utils man-db
    # font data turned into the program's fonts at build time
    hershey-fonts-data console-setup-linux console-data
    # the end-to-end tests: a real window on a virtual X display, driven and
    # photographed
    xvfb xauth xdotool x11-utils openbox imagemagick
    # independent readers of the printer output in the tests
    ghostscript python3-pil netpbm poppler-utils
)

missing=()
for package in "${PACKAGES[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null)" != ii* ]]; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: run as root, or install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
