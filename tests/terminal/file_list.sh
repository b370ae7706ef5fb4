#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a directory: the file
# list shows its rows with sizes and dates and the status line; a second list
# of a directory of 20,000 files shows its first screen at once, lays itself
# out again in an 80x24 terminal, and dragging the thumb of its scroll bar
# moves the rows.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$work/fixture/sub" "$work/many"
printf '%1234s' "" > "$work/fixture/alpha.txt"
printf 'hello' > "$work/fixture/beta.c"
(cd "$work/many" && seq -f 'f%05g' 0 19999 | xargs touch)

start_program "$work/fixture"
wait_for "1 dirs,  2 files,  1,239 bytes,  sorted by NAME ASCENDING" 10
date='[ 0-9][0-9]/[0-9]{2}/[0-9]{4}  [ 0-9][0-9]:[0-9]{2}[AP]M'
screen | grep -qE "^ +sub +<DIR>  $date  \\.\\.\\.\\.  \\.{7}" || fail "no row for the directory"
screen | grep -qE "^ +alpha +txt +1,234  $date  \\.\\.\\.\\.  \\.{7}" || fail "no row for alpha.txt"
screen | grep -qE "^ +beta +c +5  $date" || fail "no row for beta.c"
screen | grep -qE "Name +Ext +Size +Date +Attr +Action" || fail "no column headers"

# A second list over the first, from its command field.
tmux -S "$sock" send-keys -l "open $work/many"
tmux -S "$sock" send-keys Enter
wait_for "20,000 files,  sorted by NAME ASCENDING" 10
first_row() { screen | sed -n 4p; }
first_row | grep -qE '^ +f00000 ' || fail "the list does not start with the first file"

# In an 80x24 terminal the list lays itself out again: the status line on the
# last row, the vertical bar in the last column.
tmux -S "$sock" resize-window -x 80 -y 24
wait_until 'screen | sed -n 24p | grep -qF "20,000 files,  sorted by NAME ASCENDING"' 10 "the status line on row 24"
first_row | grep -qE '^ +f00000 ' || fail "the list does not start with the first file"

# A mouse report at a 1-based column and row, in the encoding the program
# asked for: button 0 pressed, 32 moved with it held, 3 (or 'm') released.
mouse() {  # code column row
  if [ "$(tmux -S "$sock" display -p '#{mouse_sgr_flag}')" = 1 ]; then
    local end=M
    [ "$1" = 3 ] && end=m
    tmux -S "$sock" send-keys -l $'\e'"[<$(( $1 == 3 ? 0 : $1 ));$2;$3$end"
  else
    local b x y
    b=$(printf "\\$(printf '%03o' $(( 32 + $1 )))")
    x=$(printf "\\$(printf '%03o' $(( 32 + $2 )))")
    y=$(printf "\\$(printf '%03o' $(( 32 + $3 )))")
    tmux -S "$sock" send-keys -l $'\e'"[M$b$x$y"
  fi
}
# Drag the thumb of the vertical bar (last column, below its arrow) halfway down.
mouse 0 80 5
mouse 32 80 10
mouse 32 80 14
mouse 3 80 14
wait_until 'first_row | grep -qE "^ +f(0[1-9]|1[0-9])[0-9]{3} "' 10 "the rows to move down the list"
screen | grep -qF "20,000 files,  sorted by NAME ASCENDING" || fail "the status line is gone"

exit_by_menu
echo "ok"
