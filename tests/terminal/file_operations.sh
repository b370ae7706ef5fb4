#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a file list of a
# fixture tree: C on a directory copies the whole tree to a new name, byte for
# byte; M on a file moves it to exactly the name typed over the last target;
# D on a directory asks and then deletes it.
source "$(dirname "$0")/terminal.bash" "$1"

fixture="$work/fixture"
mkdir -p "$fixture/src/deep/er" "$fixture/src/empty" "$fixture/old/inner"
printf 'a\0b\r\nc\xff' > "$fixture/src/binary"
seq 1 20000 > "$fixture/src/deep/numbers"
printf 'x' > "$fixture/src/deep/er/x"
printf 'note\n' > "$fixture/note.txt"
printf 'gone' > "$fixture/old/inner/file"

start_program "$fixture"
wait_for "sorted by NAME ASCENDING" 10
row() { screen | sed -n "$(( $1 + 4 ))p"; }
# Puts the focus in the line-command field of the row that shows a name.
focus_row() {
  local at
  at=$(screen | sed -n '4,$p' | grep -nE "^ +$1 " | head -1 | cut -d: -f1)
  [ -n "$at" ] || fail "no row shows $1"
  tmux -S "$sock" send-keys Tab
  for _ in $(seq 2 "$at"); do tmux -S "$sock" send-keys Down; done
}
row 0 | grep -qE '^ +old ' || fail "old is not on the first row"
row 1 | grep -qE '^ +src ' || fail "src is not on the second row"

# C on src, to the name copy beside it.
focus_row src
tmux -S "$sock" send-keys -l "c"
tmux -S "$sock" send-keys Enter
wait_for "Copy File or Directory" 10
screen | grep -qF "$fixture/src" || fail "the dialog does not show the source"
tmux -S "$sock" send-keys -l "copy"
tmux -S "$sock" send-keys Enter
wait_until '[ -f "$fixture/copy/deep/er/x" ] && diff -r "$fixture/src" "$fixture/copy" >/dev/null' 10 \
  "a byte-exact copy of src" || fail "the copy differs: $(diff -r "$fixture/src" "$fixture/copy" 2>&1 | head -5)"
[ -d "$fixture/copy/empty" ] || fail "the empty directory was not copied"
wait_until '! screen | grep -qF "Copy File or Directory"' 10 "the dialog gone"

# M on note.txt, to moved.txt beside it: the list is rebuilt and shows it.
focus_row note
tmux -S "$sock" send-keys -l "m"
tmux -S "$sock" send-keys Enter
wait_for "Move File or Directory" 10
# The field offers the last target, selected: what is typed replaces it.
tmux -S "$sock" send-keys -l "moved.txt"
tmux -S "$sock" send-keys Enter
wait_until '[ -f "$fixture/moved.txt" ] && [ ! -e "$fixture/note.txt" ]' 10 "note.txt moved" ||
  fail "not moved to exactly the name typed: $(ls "$fixture")"
[ "$(cat "$fixture/moved.txt")" = note ] || fail "moved.txt lost its bytes"
wait_until 'screen | grep -qE "^ +moved +txt "' 10 "the row of moved.txt"

# D on old: the question, then the whole directory goes, and its row with it.
row 1 | grep -qE '^ +old ' || fail "old is not on the second row after the rebuild"
focus_row old
tmux -S "$sock" send-keys -l "d"
tmux -S "$sock" send-keys Enter
wait_for "OK to delete DIRECTORY and ALL its files" 10
[ -f "$fixture/old/inner/file" ] || fail "deleted before the answer"
tmux -S "$sock" send-keys Enter
wait_until '[ ! -e "$fixture/old" ]' 10 "old deleted" || fail "old is still there"
wait_until 'row 1 | grep -qE "^ +src "' 10 "src on the second row"
[ -f "$fixture/src/deep/numbers" ] || fail "src was touched"

exit_by_menu
echo "ok"
