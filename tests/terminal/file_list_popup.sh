#!/usr/bin/env bash
# The file list's row menu in a real terminal: a click selects a file, a
# right click opens the menu at the row, and Xclude takes the selected file
# out of the list.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$work/fixture"
printf 'a' > "$work/fixture/alpha.txt"
printf 'bb' > "$work/fixture/beta.txt"
start_program "$work/fixture"
wait_for "2 files,  3 bytes" 10
row=$(row_of "beta")
[ -n "$row" ] || fail "no row for beta.txt"
click 6 "$row"
click 6 "$row" right
wait_for "Xclude" 5
for item in Edit Browse Copy Delete Info Move Print Rename UserCmd; do
  screen | grep -q " $item " || fail "no $item in the menu"
done
click "$(column_of "Xclude" "$(row_of "Xclude")")" "$(row_of "Xclude")"
wait_for "1 files,  1 bytes" 10
screen | grep -qF "beta" && fail "beta.txt is still listed"
screen | grep -qF "alpha" || fail "alpha.txt went too"
exit_by_menu
echo "ok"
