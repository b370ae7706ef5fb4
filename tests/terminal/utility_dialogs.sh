#!/usr/bin/env bash
# The colours, recent-files and variable dialogs in a real terminal (tmux):
# COLORS shows a new pair in its sample as soon as it is applied, and the data
# lines in it once the dialog is left; a file chosen in RECENT opens; VARS
# finds a variable and edits it.
source "$(dirname "$0")/terminal.bash" "$1"

for i in $(seq 1 20); do printf 'alpha %d\n' "$i"; done > "$work/a.txt"
for i in $(seq 1 20); do printf 'beta %d\n' "$i"; done > "$work/b.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.2; }
# The screen row of a text with its colours, as the terminal shows it.
colored_row() { tmux -S "$sock" capture-pane -e -p | grep -F -- "$1" | head -1; }
# The colour codes in force where a text begins on its row.
colors_at() { colored_row "$1" | sed "s/$1.*//" | grep -oE $'\e\\[[0-9;]*m' | tail -2 | tr -d '\n' | cat -v; }

start_program "$work/a.txt"
wait_for "*** Top of File ***" 10
wait_for "alpha 1" 5
before=$(colored_row "alpha 1")

# COLORS from the command line: Edit data becomes 15 on 1. Apply shows the
# dialog again; F3 leaves it, and the data lines have their new colours.
keys -l "colors"
keys Enter
wait_for "Kind             FG  BG" 5
keys End BSpace BSpace
keys -l "15"
keys Tab End BSpace BSpace
keys -l "1"
sample=$(colors_at "Edit data")
keys Enter
# The dialog comes back with its sample in the new colours.
wait_until '[ "$(colors_at "Edit data")" != "$sample" ]' 5 "the sample to change" ||
  fail "the sample kept its colours: $sample"
wait_for "Kind             FG  BG" 5
keys F3
wait_for "alpha 1" 5
after=$(colored_row "alpha 1")
[ "$after" != "$before" ] || fail "the data line kept its colours: $(echo "$after" | cat -v)"
# The line numbers keep theirs.
[ "${after%%000001*}" = "${before%%000001*}" ] || fail "the line number changed its colours"

# RECENT: b.txt is opened, then a.txt chosen again from the recent files.
keys -l "edit $work/b.txt"
keys Enter
wait_for "beta 1" 5
keys -l "redit"
keys Enter
wait_for "Recent Files" 5
row=$(row_of "a.txt  -->")
[ -n "$row" ] || fail "a.txt is not among the recent files"
click "$(column_of "a.txt  -->" "$row")" "$row"
sleep 0.3
brow=$(row_of "Browse ]")
click "$(( $(column_of "Browse ]" "$brow") + 1 ))" "$brow"
wait_for "alpha 1" 5
screen | grep -qF "BROWSE" || fail "a.txt was not opened for browse"

# VARS: Find scrolls the list to ZMSGSOUND; Edit changes its value.
keys -l "dialog vars"
keys Enter
wait_for "Persist" 5
brow=$(row_of "[ Find ]")
click "$(( $(column_of "[ Find ]" "$brow") + 1 ))" "$brow"
wait_for "Find Variable" 5
keys -l "zmsgs"
keys Enter
wait_for "ZMSGSOUND " 5
row=$(row_of "ZMSGSOUND ")
[ -n "$row" ] || fail "VARFIND did not bring ZMSGSOUND into the list"
click "$(column_of "ZMSGSOUND " "$row")" "$row"
sleep 0.3
brow=$(row_of "[ Edit ]")
click "$(( $(column_of "[ Edit ]" "$brow") + 1 ))" "$brow"
wait_for "Value:" 5
keys Tab End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
keys -l "None"
keys Enter
wait_for "Persist" 5
wait_until 'screen | grep -qE "ZMSGSOUND +(YES|NO) +None"' 5 "the new value in the list" || fail "the value was not changed"
keys F3
wait_until '! screen | grep -qF "Persist"' 5 "VARS to close" || fail "VARS stayed"

exit_by_menu
echo "ok"
