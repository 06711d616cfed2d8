#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the program.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git patch
    juce-modules-source juce-modules-source-data
    libhidapi-dev libudev-dev
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxcomposite-dev libxext-dev libxrender-dev libxtst-dev
    libcurl4-openssl-dev libc-ares-dev libasound2-dev libgtk-3-dev libwebkit2gtk-4.0-dev
    libpng-dev libjpeg-dev zlib1g-dev
    googletest libgtest-dev
    clang libclang-rt-14-dev
    xvfb x11-utils xdotool imagemagick openbox wmctrl
    jalv jackd2 libjack-jackd2-dev ardour
    python3 python3-pil
    fonts-open-sans fonts-droid-fallback
)

# One query for the whole list: a second run, with everything installed, takes a moment.
# dpkg-query fails for a package this machine has never seen, which is every package on a fresh one.
installed=" $( (dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null || true) \
    | sed -n 's/^\([^:]*\):install ok installed$/\1/p' | tr '\n' ' ') "
missing=()
for p in "${packages[@]}"; do
    [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
