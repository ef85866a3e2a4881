#!/usr/bin/env bash
# Builds everything (Release) and runs every test.
#   scripts/test.sh [build-folder]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/fetch-juce.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENNROW_WARNINGS_AS_ERRORS=ON
cmake --build "$build"

# Sanitizer runs that need builds of their own: the fuzzer on the state
# restore, and the concurrent restore under ThreadSanitizer.
"$root/fuzz/run.sh" 60
"$root/tests/state/tsan.sh" 20

# Tests run without a display unless they start their own.
env -u DISPLAY ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
