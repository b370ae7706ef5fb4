# What the real-terminal tests share: sourced with the program's path as $1.
# Sets prog, work (a fresh directory, removed on exit), sock (the tmux server)
# and KOVLE45 (a copy of the installation tree the program may write in), and
# gives screen, wait_for and fail.
set -euo pipefail
prog="$1"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
work=$(mktemp -d)
sock="$work/tmux.sock"
cleanup() { tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tree="$(dirname "$(dirname "$prog")")"
mkdir -p "$work/kov"
cp -r "$tree/." "$work/kov/"
export KOVLE45="$work/kov"

screen() { tmux -S "$sock" capture-pane -p; }
wait_for() {  # text, seconds
  for _ in $(seq 1 $(( $2 * 10 ))); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1"; screen; return 1
}
fail() { echo "$1"; screen; exit 1; }
