#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a file list: S typed on
# two rows and Enter opens both files; ESC during a recursive listing of a big
# tree cancels it and says so.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$work/fixture"
printf 'first file text\n' > "$work/fixture/one.txt"
printf 'second file text\n' > "$work/fixture/two.txt"
printf 'third file text\n' > "$work/fixture/three.txt"
# A tree the walk takes a while over: 500 directories of 100 files.
mkdir -p "$work/big"
(cd "$work/big" && mkdir d{000..499} && printf '%s\n' d{000..499}/f{000..099}.txt | xargs touch)
mkdir -p "$KOVLE45/profiles"
cat >> "$KOVLE45/profiles/kovle.prf" <<PRF
ZFLIST.MAXENTRIES,1000000
PRF

start_program "$work/fixture"
wait_for "3 files,  49 bytes,  sorted by NAME ASCENDING" 10
keys() { tmux -S "$sock" send-keys "$@"; }
command() {
  keys Home
  wait_for "Line -  Col -" 5
  keys -l "$1"
  wait_for "Command $1" 5
  keys Enter
}

# S on the rows of one.txt and two.txt (three.txt between them is left).
keys Tab
keys -l "s"
keys Down Down
keys -l "s"
keys Enter
wait_for "second file text" 10
command END
wait_for "first file text" 10
screen | grep -qF "second file text" && fail "two.txt is still shown"
command END
wait_for "3 files,  49 bytes" 10

# ESC while the big tree is listed recursively (from the File List Open
# dialog) stops the listing and says so; the list before it stays.
keys -l "dialog flstopen"
keys Enter
wait_for "File List Open" 10
keys M-p Home S-End
keys -l "$work/big"
wait_for "Path:        $work/big" 5
keys Tab
keys M-u
wait_for "[X] Recursive" 5
keys Enter Escape
wait_for "Recursive File List cancelled via ESC key." 20
keys Enter
wait_until '! screen | grep -qF "cancelled via ESC"' 5 "the message to close"
# The dialog comes back for another try; leaving it shows the list before.
wait_for "File List Open" 5
keys Escape
wait_for "3 files,  49 bytes" 10

exit_by_menu
echo "ok"
