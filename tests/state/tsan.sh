#!/usr/bin/env bash
# Builds the concurrent restore test with ThreadSanitizer (clang-14) in
# build-tsan and runs it; exits non-zero on a failed test or a reported race.
# ./tests/state/tsan.sh [repeat count, default 20]
set -euo pipefail

repeat=${1:-20}
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-tsan"

CC=clang-14 CXX=clang++-14 cmake -S "$root/tests/state/tsan" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --target FennrowStateTsanTests

export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"

"$build/FennrowStateTsanTests" --gtest_repeat="$repeat"
