#!/usr/bin/env bash
# Rebuilds Assets/Fennrow_Skin.png from SkinGenerator/GenerateSkin.cpp.
# Usage: Assets/generate-skin.sh [build-folder]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi

cmake --build "$build" --target FennrowSkinGenerator
generator=$(find "$build" -type f -name FennrowSkinGenerator -perm -u+x | head -n 1)
"$generator" "$root/Assets/Fennrow_Skin.png"
echo "wrote $root/Assets/Fennrow_Skin.png"
