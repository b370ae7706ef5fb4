#!/usr/bin/env bash
# Types into a file in a real terminal (tmux): the cursor goes from the
# command field into the edit area, to the end of a line and a word back;
# typed characters are inserted there, SAVE writes them and the status line
# follows the cursor.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'alpha beta\nsecond\n' > "$work/typed.txt"

start_program "$work/typed.txt"

keys() { tmux -S "$sock" send-keys "$@"; sleep 0.3; }

wait_for "*** Top of File ***" 10
# Enter in the empty command field puts the cursor on the first row; Down
# takes it to line 1, End to the end of its line-command area, then past the
# last character of the text.
keys Enter
keys Down
keys End
keys End
wait_for "Line 1  Col 11" 5
keys -l " gamma"
wait_for "alpha beta gamma" 5
# A word back is the start of "gamma"; Right moves one column.
keys C-Left
wait_for "Line 1  Col 12" 5
keys Right
wait_for "Line 1  Col 13" 5
keys -l "X"
wait_for "alpha beta gXamma" 5
keys Home
keys -l "save"
keys Enter
for _ in $(seq 1 50); do
  grep -qx "alpha beta gXamma" "$work/typed.txt" && break
  sleep 0.1
done
[ "$(cat "$work/typed.txt")" = "$(printf 'alpha beta gXamma\nsecond')" ] || fail "the file holds: $(cat "$work/typed.txt")"

exit_by_menu
echo "ok"
