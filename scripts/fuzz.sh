#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a fixed time:
#   scripts/fuzz.sh [-B build-dir] [seconds] [target ...]
# seconds: per target, 20 when not given; targets: fuzz_fileload ... (all
# when none is named). FUZZ_JOBS targets run at once (the number of CPUs, at
# most 4). Each keeps its corpus in <build-dir>/fuzz/corpus/<target> (started
# from tests/fuzz/corpus/<name>, and for the macro targets from the macro
# tests' programs and the delivered macros), its log in
# <build-dir>/fuzz/logs/ and what made it fail in
# <build-dir>/fuzz/crashes/<target>/. Fails when a target failed.
# A longer run: scripts/fuzz.sh 1800
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-fuzz"
if [ "${1:-}" = "-B" ]; then
  build="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
  shift 2
fi
seconds="${1:-20}"
[ $# -gt 0 ] && shift
"$here/scripts/packages.sh" clang libclang-rt-14-dev cmake ninja-build libncurses-dev libarchive-dev pkg-config

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOV_FUZZ=ON -DKOV_TESTS=OFF
fi
ninja -C "$build" fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$here"/tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
jobs="${FUZZ_JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && [ -z "${FUZZ_JOBS:-}" ] && jobs=4

out="$build/fuzz"
mkdir -p "$out/logs"
run_one() {  # target
  local t="$1" name="${1#fuzz_}" flags=() corpora=("$out/corpus/$1") tests=()
  mkdir -p "$out/corpus/$t" "$out/crashes/$t"
  [ -d "$here/tests/fuzz/corpus/$name" ] && corpora+=("$here/tests/fuzz/corpus/$name")
  # The macro targets start from the macro tests' programs (not from their
  # expected outputs, which lie beside them) and the delivered macros.
  case "$name" in
    macrolex) tests=("$here"/tests/macro/corpus/*.c) ;;
    macroparse) tests=("$here"/tests/macro/corpus/*.c "$here"/tests/macro/programs/*.c) ;;
    macrotask) tests=("$here"/tests/macro/programs/*.c "$here"/share/macros/*.C) ;;
  esac
  [ ${#tests[@]} -gt 0 ] && flags+=("-seed_inputs=$(IFS=,; echo "${tests[*]}")")
  if "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/crashes/$t/" "${flags[@]}" "${corpora[@]}" \
      >"$out/logs/$t.log" 2>&1; then
    echo "$t: $(grep -E '^stat::number_of_executed_units' "$out/logs/$t.log" | awk '{print $2}') runs in ${seconds}s"
  else
    echo "$t FAILED; its log, $out/logs/$t.log, ends:"
    tail -n 40 "$out/logs/$t.log"
    echo "Run it again with: $build/tests/fuzz/$t $out/crashes/$t/<file>"
    return 1
  fi
}
export -f run_one
export out build seconds here
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
