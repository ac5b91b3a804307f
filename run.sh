#!/usr/bin/env bash
# Installs what is needed, builds, and starts the tutor on its bundled data.
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
./build.sh
if [ -x build/stage/vorpel/vorpel ]; then
  exec build/stage/vorpel/vorpel "$@"
fi
echo "The tutor is not built yet: the foundation libraries are built and staged in build/stage/."
