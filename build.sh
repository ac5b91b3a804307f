#!/usr/bin/env bash
# Configures and builds everything into build/, staging the installed tree in build/stage/.
set -euo pipefail
cd "$(dirname "$0")"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
