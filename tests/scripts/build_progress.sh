#!/usr/bin/env bash
# ./run.sh's build output through scripts/build_progress.sh, on a small ninja
# build whose last job fails: the counter, then the failure's errors alone;
# on a terminal the counter is one line rewritten in place.
#   build_progress.sh <scripts directory>
set -euo pipefail
filter="$1/build_progress.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/build.ninja" <<'NINJA'
rule ok
  command = touch $out
  description = MAKE $out
rule bad
  command = echo "bad.c:1: error: it broke" >&2; exit 1
  description = MAKE $out
build a: ok
build b: ok
build c: bad | a b
NINJA
fail() { echo "FAIL: $*" >&2; exit 1; }

# Not a terminal: a line per job, then the errors; ninja's failure is the pipeline's.
if out=$(cd "$work" && NINJA_STATUS='[%f/%t] ' ninja 2>&1 | "$filter" 2>&1); then fail "the failed build passed"; fi
grep -qx 'Building: 2 of 3' <<<"$out" || fail "no counter: $out"
grep -qx 'bad.c:1: error: it broke' <<<"$out" || fail "no error: $out"
grep -q 'MAKE\|Entering directory' <<<"$out" && fail "job texts shown: $out"
rm -f "$work"/a "$work"/b

# A terminal: the counter rewrites one line, which is cleared before the error.
script -qec "cd '$work' && NINJA_STATUS='[%f/%t] ' ninja 2>&1 | '$filter'" "$work/typescript" >/dev/null || true
tr '\r' '\n' < "$work/typescript" > "$work/lines"
grep -q $'^\e\\[KBuilding: 2 of 3' "$work/lines" || fail "no counter in place: $(cat -v "$work/lines")"
grep -q $'^\e\\[KFAILED: c' "$work/lines" && grep -qx 'bad.c:1: error: it broke' "$work/lines" || fail "the failure is not on a cleared line: $(cat -v "$work/lines")"
echo "build progress shown"
