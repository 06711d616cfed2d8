#!/usr/bin/env bash
# Installs what the program needs on Debian 12, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

build="${BUILD_DIR:-build}"
# A configured tree reconfigures itself when the build files change: configured once is enough.
[ -f "$build/CMakeCache.txt" ] || bash tools/configure-tree.sh normal "$build"
cmake --build "$build" --parallel "$(nproc)" --target vrx50
exec "$build/app/vrx50_artefacts/$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")/vrx50"
