#!/usr/bin/env bash
# ESC in a real terminal (tmux) stops a SORT of a large file while it runs:
# the program says so, no line has moved (the screen and the saved file hold
# the records in their first order) and the sort never reports completion.
source "$(dirname "$0")/terminal.bash" "$1"

# Large enough that the sort runs for seconds, the keys in reverse order.
awk 'BEGIN { for (i = 1200000; i > 0; i--) printf "%07d record of the sort that ESC stops\n", i }' > "$work/big.txt"
cp "$work/big.txt" "$work/original.txt"

start_program "$work/big.txt"
title() { tmux -S "$sock" display -p '#{pane_title}'; }
keys() { tmux -S "$sock" send-keys "$@"; }

wait_for "*** Top of File ***" 60
wait_for "1200000 record" 5
keys -l "sort 1 7"
wait_for "Command sort 1 7" 5
keys Enter
# The title counts the sort's progress: it is under way.
wait_until '[[ "$(title)" == *Sorting* ]]' 60 "the sort to start" || fail "title: $(title)"
keys Escape
wait_for "Sort cancelled via ESC key" 30
screen | grep -qF "Sort complete." && fail "the sort was reported complete"
keys Enter
wait_until '! screen | grep -qF "Sort cancelled via ESC key"' 10 "the message to go" || fail "the message stayed"
row=$(row_of "1200000 record")
[ -n "$row" ] || fail "the first record is not on the screen"
[ "$(screen | sed -n "$(( row + 2 ))p" | grep -o '1199999 record')" = "1199999 record" ] ||
  fail "the second record is not below the first"

keys -l "save"
wait_for "Command save" 5
keys Enter
wait_for "File saved" 60
cmp -s "$work/big.txt" "$work/original.txt" || fail "the saved file differs from the original"

exit_by_menu
echo "ok"
