#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a file and reads the
# edit area: the top- and bottom-of-file lines, the line numbers in the
# prefix area, and a Latin-1 byte of the file drawn as its character.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'first line\ncaf\xe9 au lait\nthird\n' > "$work/shown.txt"

start_program "$work/shown.txt"

row_after() {  # the row below the one holding the text
  screen | grep -A1 -F -- "$1" | sed -n 2p
}

wait_for "*** Top of File ***" 10
row_after "*** Top of File ***" | grep -q '^ *0*1 first line' || fail "line 1 is not below the top of file"
row_after "first line" | grep -q '^ *0*2 café au lait' || fail "line 2 does not show its Latin-1 character"
row_after "café au lait" | grep -q '^ *0*3 third' || fail "line 3 is missing"
row_after " third" | grep -qF "*** Bottom of File ***" || fail "no bottom of file below the last line"

exit_by_menu
echo "ok"
