#!/usr/bin/env bash
# Builds the processBlock benchmark in the given build folder (configuring it
# as a Release build first if needed) and runs it. Any further arguments go to
# the benchmark program; without them it runs five repetitions of everything,
# interleaved so that a busy machine slows every benchmark alike, and reports
# their statistics (the summary uses the fastest repetition).
#
#   bench/run.sh <build-dir> [benchmark options...]
#   bench/run.sh build-bench --benchmark_filter=compressing
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 <build-dir> [benchmark options...]" >&2
    exit 2
fi

buildDir=$1
shift
sourceDir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ ! -f "$buildDir/CMakeCache.txt" ]]; then
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    cmake -S "$sourceDir" -B "$buildDir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DFENNROW_BUILD_BENCH=ON
fi

buildType=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$buildDir/CMakeCache.txt")
if [[ "$buildType" != "Release" ]]; then
    echo "warning: $buildDir is a '$buildType' build; timings are meaningful only for Release" >&2
fi

cmake --build "$buildDir" --target FennrowBench

if [[ $# -eq 0 ]]; then
    set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true
fi

exec "$buildDir/bench/FennrowBench" "$@"
