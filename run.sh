#!/usr/bin/env bash
# Builds kov45l (release) with its installation tree and starts it in this terminal:
#   ./run.sh [options] [files]
# A failed configuration or build shows its errors and stops here.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/packages.sh" g++ cmake ninja-build libncurses-dev libarchive-dev pkg-config
build="$here/build-release"
if ! log=$(cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi
# A long first build shows its progress; a failed one its errors.
NINJA_STATUS='[%f/%t] ' ninja -C "$build" kov45l install_tree 2>&1 | "$here/scripts/build_progress.sh"
exec "$build/kov/bin/kov45l" "$@"
