#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a file list: CHANGE
# across the list changes every file that holds the word, with the same bytes
# as sed on copies of the files; the list then shows only the changed files,
# and END shows the others again.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$work/fixture" "$work/expect"
printf 'an apple a day\nno fruit here\nApple pie and apple jam\n' > "$work/fixture/one.txt"
printf 'nothing to see\n' > "$work/fixture/two.txt"
for i in $(seq 1 300); do echo "line $i with apple number $i"; done > "$work/fixture/three.txt"
printf 'pineapple\n\n  indented apple  x\n' > "$work/fixture/four.txt"
cp "$work/fixture/"*.txt "$work/expect/"
# The edit CHANGE takes a word in any case, and writes the new text as given.
sed -i 's/[Aa][Pp][Pp][Ll][Ee]/pear/g' "$work/expect/"*.txt

start_program "$work/fixture"
wait_for "4 files," 10
tmux -S "$sock" send-keys -l "change apple pear"
tmux -S "$sock" send-keys Enter
wait_for "Change ALL occurences in ALL files in File List?" 10
tmux -S "$sock" send-keys Enter
wait_for "3 files," 20
screen | grep -qF "3Chg" || fail "one.txt does not show 3 changes"
screen | grep -qF "300Chg" || fail "three.txt does not show 300 changes"
screen | grep -qE "^ +two +txt " && fail "two.txt, without the word, is still shown"
for f in one two three four; do
  cmp -s "$work/fixture/$f.txt" "$work/expect/$f.txt" || fail "$f.txt differs from sed's: $(diff "$work/fixture/$f.txt" "$work/expect/$f.txt" | head -5)"
done

# END takes the level back: every file is shown again.
tmux -S "$sock" send-keys -l "end"
tmux -S "$sock" send-keys Enter
wait_for "4 files," 10
screen | grep -qE "^ +two +txt " || fail "two.txt is not shown again"

exit_by_menu
echo "ok"
