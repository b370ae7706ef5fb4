#!/usr/bin/env bash
# Builds kov45l (release) and its benchmarks, and times it beside vim and THE
# in tmux on generated files of 80-byte records (.cbl and .txt), its single
# keys on a file of 10M lines, and the in-process benchmarks beside their GNU
# tools; prints tables of medians and ratios.
#   bench/compare.sh [--runs N] [--sizes 1M,5M] [--types cbl,txt] [--editors kov45l,vim,THE]
#                    [--key-lines 10M] [--timeout SECONDS] [--raw FILE] [--workdir DIR]
# --help lists the options. Installs tmux, vim and THE with apt-get when missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
need=(g++ cmake ninja-build libncurses-dev libarchive-dev pkg-config libbenchmark-dev python3)
command -v tmux >/dev/null || need+=(tmux)
command -v vim >/dev/null || need+=(vim)
command -v the >/dev/null || need+=(the)
"$here/scripts/packages.sh" "${need[@]}"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF -DKOV_BENCH=ON >/dev/null
ninja -C "$here/build-release" kov45l install_tree bench_filecompare bench_filesearch bench_filelist >/dev/null
exec python3 "$here/bench/compare.py" --program "$here/build-release/kov/bin/kov45l" \
  --bench-dir "$here/build-release/bench" "$@"
