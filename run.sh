#!/usr/bin/env bash
# Installs what is needed, builds the optimized run build (build-release/) and
# starts the tutor on its bundled data.
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
./build.sh release
exec build-release/stage/vorpel/vorpel "$@"
