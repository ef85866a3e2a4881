#!/usr/bin/env bash
# Builds Fennrow.vst3 (Release) and installs it into ~/.vst3.
#   scripts/build.sh [build-folder]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/fetch-juce.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target Fennrow_VST3

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Fennrow.vst3"
cp -r "$build/Fennrow_artefacts/Release/VST3/Fennrow.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Fennrow.vst3"
