#!/usr/bin/env bash
# Installs the Debian packages needed to build and test Fennrow.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config dpkg-dev
    # JUCE on Linux (Debian's JUCE links the system's zlib, libpng and libjpeg)
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev
    libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libgl-dev zlib1g-dev libpng-dev libjpeg-dev
    # tests and benchmark
    libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
    xvfb x11-utils libxtst-dev fonts-dejavu-core
)

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
