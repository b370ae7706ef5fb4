#!/usr/bin/env bash
# File, Open in a real terminal (tmux): the file chooser starts in the last
# directory, a directory typed into the name field is gone into and lists its
# files, and a name typed there opens that file for edit; two files marked in
# the list open two tasks; ESC opens nothing; SAVEAS without a name saves
# through the chooser to the name typed, byte for byte.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'line 1\n' > "$work/notes.txt"
mkdir -p "$work/src"
printf 'inner text\n' > "$work/src/inner.txt"
printf 'other text\n' > "$work/src/other.txt"
printf 'third text\n' > "$work/src/third.txt"
mkdir -p "$KOVLE45/profiles"
cat >> "$KOVLE45/profiles/kovle.prf" <<PRF
ZLAST.COD.PATH,$work/
ZLAST.COD.FILTERINDEX,10
PRF

start_program "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; }
# A command typed into the command field (Home takes the cursor there).
command() {
  keys Home
  wait_for "Line -  Col -" 5
  keys -l "$1"
  wait_for "Command $1" 5
  keys Enter
}

wait_for "*** Top of File ***" 10
keys M-f
wait_for "Open File" 5
keys o
wait_for "Select file or files (press ENTER to commit, ESC to cancel)" 5
wait_for "$work/" 5
wait_for "notes.txt" 5
keys -l "src"
keys Enter
wait_for "$work/src/" 5
wait_for "other.txt" 5
keys -l "inner.txt"
keys Enter
wait_until '! screen | grep -qF "Select file or files"' 5 "the chooser to close"
wait_for "inner text" 5

# Two files marked in the list (Shift extends the selection) open two tasks:
# the last one is shown, and ending it shows the other.
keys M-f
wait_for "Open File" 5
keys o
wait_for "Select file or files" 5
wait_for "$work/src/" 5
wait_for "third.txt" 5
keys BTab
keys End
keys S-Up
keys Enter
wait_until '! screen | grep -qF "Select file or files"' 5 "the chooser to close"
wait_for "third text" 5
command END
wait_for "other text" 5
screen | grep -qF "third text" && fail "third.txt is still shown"

# SAVEAS without a name: the chooser starts in the file's directory listing
# its type; the name typed gets the file as it was read.
command "SAVEAS"
wait_for "Navigate to directory, specify new file name (ESC to cancel)" 5
wait_for "$work/src/" 5
wait_for "File name: *.txt" 5
wait_for "other.txt" 5
# The name field starts with its pattern selected: the name typed replaces it.
keys -l "copy.txt"
keys Enter
wait_until '! screen | grep -qF "Navigate to directory"' 5 "the chooser to close"
wait_until '[ -f "$work/src/copy.txt" ]' 5 "copy.txt to be written"
wait_for "File saved" 5
cmp "$work/src/other.txt" "$work/src/copy.txt" || fail "copy.txt differs from other.txt"

# ESC leaves the task that is shown as it is.
keys M-f
wait_for "Open File" 5
keys o
wait_for "Select file or files" 5
wait_for "$work/src/" 5
keys Escape
wait_until '! screen | grep -qF "Select file or files"' 5 "the chooser to close"
wait_for "other text" 5
exit_by_menu
echo "ok"
