#!/usr/bin/env bash
# Builds kov45l (release) with its installation tree and starts it in this terminal:
#   ./run.sh [options] [files]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/packages.sh" g++ cmake ninja-build libncurses-dev
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF >/dev/null
ninja -C "$here/build-release" kov45l install_tree >/dev/null
exec "$here/build-release/kov/bin/kov45l" "$@"
