#!/usr/bin/env bash
# Types into a file in a real terminal (tmux): the cursor goes from the
# command field into the edit area, to the end of a line and a word back;
# typed characters are inserted there, SAVE writes them and the status line
# follows the cursor.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'alpha beta\nsecond\n' > "$work/typed.txt"

start_program "$work/typed.txt"

keys() { tmux -S "$sock" send-keys "$@"; }

wait_for "*** Top of File ***" 10
# Each key is sent once the one before it has shown its effect. Enter in the
# empty command field puts the cursor on the first row (the top of file);
# Down takes it to line 1, End to the end of its line-command area, then past
# the last character of the text.
command_field=$(cursor)
keys Enter
wait_until '[ "$(cursor)" != "$command_field" ]' 5 "the cursor to leave the command field"
keys Down
wait_for "Line 1  Col -" 5
first_row=$(cursor)
keys End
wait_until '[ "$(cursor)" != "$first_row" ]' 5 "the cursor to reach the end of the line-command area"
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
wait_for "Line -  Col -" 5
keys -l "save"
wait_for "Command save" 5
keys Enter
wait_until 'grep -qx "alpha beta gXamma" "$work/typed.txt"' 5 "the file to be saved" || fail "the file was not saved"
[ "$(cat "$work/typed.txt")" = "$(printf 'alpha beta gXamma\nsecond')" ] || fail "the file holds: $(cat "$work/typed.txt")"

exit_by_menu
echo "ok"
