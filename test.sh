#!/usr/bin/env bash
# Sets up VELMORA (missing Debian packages, Release build) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
