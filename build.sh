#!/usr/bin/env bash
# Builds one of the two builds, each with the installed tree staged in its
# stage/ folder:
#   ./build.sh                  the test build in build/ (sanitized, with the tests)
#   ./build.sh release [-D...]  the run build in build-release/ (optimized, without
#                               sanitizers; the tests are not built), with the
#                               given CMake settings
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = release ]; then
  shift
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORPEL_SANITIZE=OFF -DVORPEL_BUILD_TESTS=OFF "$@" >/dev/null
  cmake --build build-release
else
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja
  cmake --build build
fi
