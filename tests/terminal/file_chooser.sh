#!/usr/bin/env bash
# File, Open in a real terminal (tmux): the file chooser starts in the last
# directory, a directory typed into the name field is gone into and lists its
# files, and a name typed there opens that file for edit; ESC opens nothing.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'line 1\n' > "$work/notes.txt"
mkdir -p "$work/src"
printf 'inner text\n' > "$work/src/inner.txt"
printf 'other text\n' > "$work/src/other.txt"
mkdir -p "$KOVLE45/profiles"
cat >> "$KOVLE45/profiles/kovle.prf" <<PRF
ZLAST.COD.PATH,$work/
ZLAST.COD.FILTERINDEX,10
PRF

start_program "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; }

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

# ESC leaves the task that is shown as it is.
keys M-f
wait_for "Open File" 5
keys o
wait_for "Select file or files" 5
wait_for "$work/src/" 5
keys Escape
wait_until '! screen | grep -qF "Select file or files"' 5 "the chooser to close"
wait_for "inner text" 5
exit_by_menu
echo "ok"
