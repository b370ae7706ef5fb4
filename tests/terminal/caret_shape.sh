#!/usr/bin/env bash
# The caret's shape reaches the terminal as its cursor shape: a bar while
# typing inserts, a block in overtype (Insert switches), and the terminal's own
# cursor again when the program ends. What the program sends is read from the
# pane's output.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'hello\nworld\n' > "$work/f.txt"
out="$work/output"
: > "$out"

# The program waits for the go file, so that the pane's output is taken from its first byte.
tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" -e XDG_STATE_HOME="$XDG_STATE_HOME" \
  "TERM=$term; export TERM; sh -c 'while [ ! -f \"$work/go\" ]; do sleep 0.05; done; \"$prog\" \"$work/f.txt\"; echo EXIT=\$? > \"$work/status\"; sleep 30'"
tmux -S "$sock" pipe-pane -o "cat >> '$out'"
touch "$work/go"

# Waits for the n-th cursor-shape sequence of the output and prints its shape.
shape() {  # n
  for _ in $(seq 1 100); do
    got=$(grep -ao $'\e\[[0-9] q' "$out" | sed -n "$1p" | tr -dc '0-9')
    if [ -n "$got" ]; then echo "$got"; return 0; fi
    sleep 0.1
  done
  echo "none"
}

wait_for "*** Top of File ***" 10
tmux -S "$sock" send-keys Enter Down
[ "$(shape 1)" = 6 ] || fail "insert: cursor shape $(shape 1), a bar (6) expected"
tmux -S "$sock" send-keys IC
[ "$(shape 2)" = 2 ] || fail "overtype: cursor shape $(shape 2), a block (2) expected"
tmux -S "$sock" send-keys IC
[ "$(shape 3)" = 6 ] || fail "insert again: cursor shape $(shape 3), a bar (6) expected"
exit_by_menu
[ "$(shape 4)" = 0 ] || fail "after the end: cursor shape $(shape 4), the terminal's own (0) expected"
echo "ok"
