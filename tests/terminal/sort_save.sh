#!/usr/bin/env bash
# SORT in a real terminal (tmux): SORT 8 15 D typed in the command field
# sorts the file on columns 8 to 15, descending, and SAVE writes exactly what
# the system's sort makes of the same key.
source "$(dirname "$0")/terminal.bash" "$1"

for i in 3 9 1 7 5 2 8 6 4; do printf 'rec%03d keyvalu%d tail%d\n' "$i" "$i" "$i"; done > "$work/sorted.txt"
LC_ALL=C sort --stable -r -k 1.8,1.15 "$work/sorted.txt" > "$work/expected.txt"

start_program "$work/sorted.txt"

keys() { tmux -S "$sock" send-keys "$@"; }

wait_for "*** Top of File ***" 10
keys -l "sort 8 15 d"
wait_for "Command sort 8 15 d" 5
keys Enter
wait_for "Sort complete." 5
keys -l "save"
wait_for "Command save" 5
keys Enter
wait_until 'cmp -s "$work/sorted.txt" "$work/expected.txt"' 5 "the sorted file to be saved" ||
  fail "the file holds: $(cat "$work/sorted.txt")"

exit_by_menu
echo "ok"
