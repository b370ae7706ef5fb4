#!/usr/bin/env bash
# The file-profile and file-list options dialogs in a real terminal (tmux):
# a new profile ZZT made in its dialog, its record length set to 72 and CAPS
# to ON in its sheet, is the profile of a .zzt file opened afterwards (its
# long record is folded at 72, typed letters become capitals); the file-list
# options dialog takes the extension column out of the next file list.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'line 1\n' > "$work/notes.txt"
printf 'alpha\n%080d\n' 0 > "$work/x.zzt"
mkdir -p "$work/dir"
printf 'x' > "$work/dir/alpha.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.2; }
command_line() {
  keys Home
  keys -l "$1"
  keys Enter
}

start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
sleep 1  # the terminal has settled: nothing typed is taken for its answers

# A new variable-length profile ZZT, opened in its sheet.
command_line "dialog fpnew"
wait_for "New File Profile" 5
keys -l "zzt"
keys Enter
wait_for "File Profile Options (dbl-click on item to edit it)" 5
wait_for "FileType                  ZZT" 5
# A row of the sheet, chosen by a click on its name, is edited with Enter.
edit_row() {
  local row
  row=$(row_of "$1")
  [ -n "$row" ] || fail "no row $1"
  click "$(column_of "$1" "$row")" "$row"
  sleep 0.3
  keys Enter
}
edit_row "MaxRecordLength   "
wait_for "Min=8   Max=64000" 5
keys End BSpace BSpace BSpace BSpace BSpace BSpace
keys -l "72"
keys Enter
wait_for "MaxRecordLength           72" 5
# Caps, from OFF to ON.
edit_row "Caps      "
wait_for "Edit Choice" 5
keys Up
keys Enter
wait_for "Caps                      ON" 5
keys M-o
wait_until '! screen | grep -qF "File Profile Options"' 5 "the sheet to close" || fail "the sheet stayed"
profile=$(find "$KOVLE45" -name 'ZZT.fp' | head -1)
[ -n "$profile" ] || fail "no ZZT.fp was written"
grep -qx "MaxRecLen=72" "$profile" || fail "ZZT.fp: $(cat "$profile")"
grep -qx "CapsMode=ON" "$profile" || fail "ZZT.fp: $(cat "$profile")"

# A .zzt file opened now gets the profile.
command_line "e $work/x.zzt"
wait_for "Long rec folded at max rec len: 1 times" 5
screen | grep -qF "$(printf '%072d' 0)" || fail "the record is not shown folded"
screen | grep -qF "$(printf '%073d' 0)" && fail "the record is longer than 72"
command_field=$(cursor)
keys Enter
wait_until '[ "$(cursor)" != "$command_field" ]' 5 "the cursor to leave the command field"
keys Down
wait_for "Line 1  Col -" 5
keys End
keys End
wait_for "Line 1  Col 6" 5
keys -l " gamma"
# The line changed is in capitals, typed letters and all.
wait_for "ALPHA GAMMA" 5
command_line "cancel"
wait_for "line 1" 5

# The file-list options: the extension without a column of its own.
command_line "open $work/dir"
wait_for "1 files,  1 bytes" 10
screen | grep -qE "Name +Ext +Size +Date" || fail "the list has no extension column to begin with"
keys F3
wait_for "line 1" 5
command_line "flistoptions"
wait_for "File List Options" 5
keys Tab Tab Tab Tab
keys Space
keys Enter
wait_until '! screen | grep -qF "File List Options"' 5 "the options to close" || fail "the options stayed"
command_line "open $work/dir"
wait_for "1 files,  1 bytes" 10
screen | grep -qE "^ +alpha\\.txt +1  " || fail "the name and extension are not one column"
screen | grep -qE "Name +Size +Date" || fail "the headers still have an extension column"

exit_by_menu
echo "ok"
