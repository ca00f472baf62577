#!/usr/bin/env bash
# Builds the core's tests with the address and undefined-behaviour sanitizers in ./build-asan
# (clang when it is there, else g++) and runs them; any report of either sanitizer fails the
# test that met it. The Qt, Python and benchmark parts are left out. With clang the same tree
# also holds the fuzz targets (tools/fuzz.sh): its core carries libFuzzer's coverage
# instrumentation as well, so the tests and the fuzzing build one core between them.
#   tools/sanitize.sh [ctest arguments]
#   tools/sanitize.sh --configure     only configures ./build-asan (tools/fuzz.sh does this)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
cxx=g++
lines=-g1
fuzz=(-DVELMORA_BUILD_FUZZ=OFF)
if command -v clang++ >/dev/null; then
    cxx=clang++
    lines=-gline-tables-only
    fuzz=(-DVELMORA_BUILD_FUZZ=ON -DVELMORA_CORE_COVERAGE=ON)
fi
# Optimised a little and with line tables only: quick to build, reports still name the lines.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="-O1 $lines $sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DVELMORA_WITH_QT=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_WITH_PYTHON=OFF \
    "${fuzz[@]}" >/dev/null
[ "${1:-}" = --configure ] && exit 0
cmake --build "$build" --parallel "${SANITIZE_BUILD_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
