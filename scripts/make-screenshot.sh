#!/usr/bin/env bash
# Remakes docs/editor.png, the README's picture of the editor: the real-window
# test opens the editor under Xvfb, moves the pointer onto the Threshold knob
# and grabs the window with its value label showing.
#   scripts/make-screenshot.sh [build-folder]   (after scripts/build.sh or scripts/test.sh)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"

cmake --build "$build" --target FennrowHoverWindowTests
env -u DISPLAY "$root/tests/editor/run-under-xvfb.sh" "$build/tests/editor/FennrowHoverWindowTests" \
    --gtest_filter=HoverWindow.ScreenshotOfALabelOverItsKnob

mkdir -p "$root/docs"
cp "$build/tests/editor/hover-label.png" "$root/docs/editor.png"
echo "Wrote $root/docs/editor.png"
