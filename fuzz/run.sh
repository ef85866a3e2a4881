#!/usr/bin/env bash
# Builds the state fuzzer (clang-14, libFuzzer, AddressSanitizer, UBSan) in
# build-fuzz and runs it for a bounded time:
#   ./fuzz/run.sh [seconds, default 60] [parallel workers, default 1]
# Exits non-zero when the fuzzer finds a crash, a hang or a failed check; the
# input is left in build-fuzz (crash-*, timeout-*).
set -euo pipefail

seconds=${1:-60}
workers=${2:-1}
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

CC=clang-14 CXX=clang++-14 cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target FennrowStateFuzzer

# New inputs go to the first folder; the checked-in seeds stay as they are.
mkdir -p "$build/corpus"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

parallel=()
if [ "$workers" -gt 1 ]; then
    parallel=(-fork="$workers")
fi

"$build/FennrowStateFuzzer" "${parallel[@]}" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -max_len=8192 \
    -dict="$root/fuzz/state.dict" \
    -artifact_prefix="$build/" \
    -print_final_stats=1 \
    "$build/corpus" "$root/fuzz/seeds"
