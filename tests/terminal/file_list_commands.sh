#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a file list: PgDn, the
# wheel and RIGHT move the rows and columns; a block of line commands on
# three rows excludes all three; ALLUPPER renames, but never over another
# file, and says so.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$work/fixture"
(cd "$work/fixture" && seq -f 'a%02g' 0 59 | xargs touch)
printf 'small' > "$work/fixture/clash.txt"
printf 'CAPITAL' > "$work/fixture/CLASH.TXT"
printf 'm' > "$work/fixture/Mixed.txt"

start_program "$work/fixture"
wait_for "63 files,  13 bytes,  sorted by NAME ASCENDING" 10
first_row() { screen | sed -n 4p; }
first_row | grep -qE '^ +a00 ' || fail "the list does not start with a00"

# PgDn moves one page of rows.
tmux -S "$sock" send-keys PageDown
wait_until 'first_row | grep -qE "^ +a2[0-9] "' 10 "a page further down"
page=$(first_row | awk '{print $1}')

# The wheel turned forward one notch moves one row back.
if [ "$(tmux -S "$sock" display -p '#{mouse_sgr_flag}')" = 1 ]; then
  tmux -S "$sock" send-keys -l $'\e[<64;20;10M'
else
  b=$(printf "\\$(printf '%03o' 96)")
  x=$(printf "\\$(printf '%03o' 52)")
  y=$(printf "\\$(printf '%03o' 42)")
  tmux -S "$sock" send-keys -l $'\e'"[M$b$x$y"
fi
want=$(printf 'a%02d' $(( 10#${page#a} - 1 )))
wait_until 'first_row | grep -qE "^ +$want "' 10 "the row before $page on top"

# RIGHT scrolls the columns to the date; LEFT back.
tmux -S "$sock" send-keys -l "right"
tmux -S "$sock" send-keys Enter
wait_until '! screen | sed -n 3p | grep -q "Size"' 10 "the size column scrolled away"
screen | sed -n 3p | grep -q "Date" || fail "the date column is gone"
tmux -S "$sock" send-keys -l "left;top"
tmux -S "$sock" send-keys Enter
wait_until 'screen | sed -n 3p | grep -q "Size"' 10 "the size column back"
wait_until 'first_row | grep -qE "^ +a00 "' 10 "a00 on top again"

# A block of X from the first row to the third excludes all three.
tmux -S "$sock" send-keys Tab
tmux -S "$sock" send-keys -l "xx"
tmux -S "$sock" send-keys Down Down
tmux -S "$sock" send-keys -l "xx"
tmux -S "$sock" send-keys Enter
wait_for "60 files,  13 bytes" 10
first_row | grep -qE '^ +a03 ' || fail "a03 is not on top after the block"

# ALLUPPER: clash.txt would replace CLASH.TXT, so it stays and the program says so.
tmux -S "$sock" send-keys -l "allupper"
tmux -S "$sock" send-keys Enter
wait_for "Rename ALL files in current list to ALL uppercase?" 10
tmux -S "$sock" send-keys Enter
wait_for "Rename failed." 10
tmux -S "$sock" send-keys Enter
wait_until '[ -e "$work/fixture/MIXED.TXT" ]' 10 "MIXED.TXT"
wait_for "A00" 10
[ "$(cat "$work/fixture/CLASH.TXT")" = CAPITAL ] || fail "CLASH.TXT was overwritten"
[ "$(cat "$work/fixture/clash.txt")" = small ] || fail "clash.txt is gone"

exit_by_menu
echo "ok"
