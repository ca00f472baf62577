#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers) in
# the sanitizers' tree ./build-asan (configured by tools/sanitize.sh, whose core they link: after
# tools/sanitize.sh they are built already) and runs them all at once for SECONDS each (default
# 60), starting from the seed corpora in tests/fuzz/corpus with the format's dictionaries. New
# inputs are kept in build-asan/corpus/<target>, findings (crashes, leaks, timeouts, memory
# outs) in build-asan/findings/<target>/. Prints per target its executions, coverage and
# findings; exits 1 when any target found something.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-asan
targets=(fuzz_read_sid fuzz_read_body fuzz_load_case fuzz_pipeline fuzz_study)
declare -A corpus=([fuzz_read_sid]=read_sid [fuzz_read_body]=read_body [fuzz_load_case]=load_case [fuzz_pipeline]=pipeline
                   [fuzz_study]=study)
declare -A dict=([fuzz_read_sid]=sid.dict [fuzz_read_body]=sid.dict [fuzz_load_case]=case.dict [fuzz_pipeline]=pipeline.dict
                 [fuzz_study]=study.dict)

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed (Debian: clang libclang-rt-14-dev)" >&2
    exit 2
fi
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
tools/sanitize.sh --configure
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" >/dev/null

pids=()
for t in "${targets[@]}"; do
    c="$build/corpus/${corpus[$t]}"
    f="$build/findings/$t"
    mkdir -p "$c" "$f"
    # -rss_limit_mb: the reader may make tables of up to 16 MiB for any file, the sanitizers
    # add their own; -timeout: a small model's pipeline takes milliseconds.
    "$build/tests/fuzz/$t" "$c" "tests/fuzz/corpus/${corpus[$t]}" -dict="tests/fuzz/${dict[$t]}" \
        -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$f/" -print_final_stats=1 >"$build/$t.log" 2>&1 &
    pids+=($!)
done
for p in "${pids[@]}"; do
    wait "$p" || true
done

status=0
printf '%-16s %12s %8s %8s %9s\n' target executions coverage features findings
for t in "${targets[@]}"; do
    log="$build/$t.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    found=$(find "$build/findings/$t" -type f | wc -l)
    printf '%-16s %12s %8s %8s %9s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$found"
    if [ "$found" -gt 0 ] || [ -z "$runs" ]; then
        status=1
        find "$build/findings/$t" -type f -printf '  %p\n'
        grep -m3 -E "ERROR|runtime error|finding:" "$log" | sed 's/^/  /' || true
    fi
done
exit $status
