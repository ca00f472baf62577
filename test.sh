#!/usr/bin/env bash
# Sets up VELMORA (missing Debian packages, Release build) and runs every test through CTest.
# When clang is there (tools/setup.sh installs it), and no CTest arguments are given, then also
# the core's tests built with the address and undefined-behaviour sanitizers
# (tools/sanitize.sh) and each fuzz target for 20 seconds (tools/fuzz.sh 20).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
if [ $# -eq 0 ] && command -v clang++ >/dev/null; then
    tools/sanitize.sh
    tools/fuzz.sh 20
fi
