#!/usr/bin/env bash
# Installs what is needed, builds, and starts the tutor on its bundled data.
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
./build.sh
# The build is sanitized; the desktop libraries' own allocations at exit are
# not the tutor's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
exec build/stage/vorpel/vorpel "$@"
