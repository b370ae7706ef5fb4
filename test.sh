#!/usr/bin/env bash
# Builds kov45l's tests and runs them through CTest:
#   ./test.sh [ctest options]          clang with AddressSanitizer and UndefinedBehaviorSanitizer in
#                                      build-test, every test, then each fuzz target for 20 seconds
#   ./test.sh --plain [ctest options]  the inner loop: g++ without sanitizers in build-plain, the
#                                      tests only
# Options after these go to ctest (-R test_editor, --repeat until-fail:3 ...).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
plain=0
if [ "${1:-}" = "--plain" ]; then
  plain=1
  shift
fi
if [ $plain -eq 1 ]; then
  "$here/scripts/packages.sh" g++ cmake ninja-build libncurses-dev libgtest-dev tmux universal-ctags gnucobol3 poppler-utils
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  build="$here/build-plain"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOV_TESTS=ON "${launcher[@]}" >/dev/null
else
  "$here/scripts/packages.sh" g++ clang lld libclang-rt-14-dev cmake ninja-build libncurses-dev libgtest-dev tmux universal-ctags gnucobol3 poppler-utils
  # One build serves the tests and the fuzz targets: the sources are compiled once, with the
  # sanitizers and the fuzzer's coverage; line tables are all the reports need, and lld links
  # in a fraction of the time.
  build="$here/build-test"
  # A build directory configured earlier with another compiler keeps it in its cache: start afresh.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DKOV_SANITIZE=ON -DKOV_FUZZ=ON -DKOV_TESTS=ON >/dev/null
fi
ninja -C "$build"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")
[ $plain -eq 1 ] || "$here/scripts/fuzz.sh" -B "$build" "${KOV_FUZZ_SECONDS:-20}"
