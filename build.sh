#!/usr/bin/env bash
# Builds one of the two builds, each with the installed tree staged in its
# stage/ folder:
#   ./build.sh                  the test build in build/ (sanitized, with the tests)
#   ./build.sh release [-D...]  the run build in build-release/ (optimized, without
#                               sanitizers; the tests are not built), with the
#                               given CMake settings
# VORPEL_RUN_BUILD_DIR puts the run build in another folder, and
# VORPEL_CONFIGURE_ONLY=1 stops it once configured (the test of what it builds).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = release ]; then
  shift
  dir=${VORPEL_RUN_BUILD_DIR:-build-release}
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORPEL_SANITIZE=OFF -DVORPEL_BUILD_TESTS=OFF "$@" >/dev/null
  [ "${VORPEL_CONFIGURE_ONLY:-0}" = 1 ] || cmake --build "$dir"
else
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja
  cmake --build build
fi
