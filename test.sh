#!/usr/bin/env bash
# Builds kov45l and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test through CTest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/packages.sh" g++ cmake ninja-build libncurses-dev googletest libgtest-dev libgmock-dev \
  libbenchmark-dev tmux
cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOV_SANITIZE=ON -DKOV_TESTS=ON
ninja -C "$here/build-test"
cd "$here/build-test"
ctest --output-on-failure -j "$(nproc)" "$@"
