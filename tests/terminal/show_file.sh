#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a file and reads the
# edit area: the top- and bottom-of-file lines, the line numbers in the
# prefix area, and a Latin-1 byte of the file drawn as its character.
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
printf 'first line\ncaf\xe9 au lait\nthird\n' > "$work/shown.txt"

tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" -e TERM=xterm-256color \
  "sh -c '\"$prog\" \"$work/shown.txt\"; echo EXIT=\$? > \"$work/status\"; sleep 30'"

screen() { tmux -S "$sock" capture-pane -p; }
wait_for() {  # text, seconds
  for _ in $(seq 1 $(( $2 * 10 ))); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1"; screen; return 1
}
fail() { echo "$1"; screen; exit 1; }
row_after() {  # the row below the one holding the text
  screen | grep -A1 -F -- "$1" | sed -n 2p
}

wait_for "*** Top of File ***" 10
row_after "*** Top of File ***" | grep -q '^ *0*1 first line' || fail "line 1 is not below the top of file"
row_after "first line" | grep -q '^ *0*2 café au lait' || fail "line 2 does not show its Latin-1 character"
row_after "café au lait" | grep -q '^ *0*3 third' || fail "line 3 is missing"
row_after " third" | grep -qF "*** Bottom of File ***" || fail "no bottom of file below the last line"

tmux -S "$sock" send-keys M-f
wait_for "Exit" 5
tmux -S "$sock" send-keys x
for _ in $(seq 1 100); do [ -f "$work/status" ] && break; sleep 0.1; done
[ -f "$work/status" ] || fail "the program did not end"
grep -qx "EXIT=0" "$work/status" || { echo "exit status: $(cat "$work/status")"; exit 1; }
echo "ok"
