#!/usr/bin/env bash
# Builds everything and runs every test (under AddressSanitizer and UBSan).
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
