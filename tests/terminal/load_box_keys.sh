#!/usr/bin/env bash
# Types at once after the box a load shows (a record folded at the maximum
# record length), as a user who closes it with Enter and goes on typing: the
# keys land in the command field, and a command typed so runs whole. Once for
# a file named on the command line, once for a .cbl opened with E from a file
# list in an 80x24 terminal, with its delivered profile.
source "$(dirname "$0")/terminal.bash" "$1"

long_file() {  # path
  { head -c 1500 /dev/zero | tr '\0' a; printf '\n       PROCEDURE DIVISION.\n'; } > "$1"
}
keys() { tmux -S "$sock" send-keys "$@"; }

long_file "$work/long.txt"
start_program "$work/long.txt"
wait_for "Long rec folded at max rec len: 5 times" 10
wait_for "OK" 5
# Enter, Home and the word in one go: nothing waits for the box to go.
keys Enter Home E N D
wait_for "Command END" 5
screen | grep -qF "Long rec folded" && fail "the box is still there"
stop_server

mkdir -p "$work/list"
long_file "$work/list/long.cbl"
start_program "$work/list"
tmux -S "$sock" resize-window -x 80 -y 24
wait_for "1 files,  1,528 bytes" 10
keys Down
keys -l e
keys Enter
wait_for "Long rec folded at max rec len: " 10
wait_for "OK" 5
keys Enter f i n d Space D I V I S I O N Enter
# FIND moved the cursor to the word: its column on the status line.
wait_for "Col 18" 5
# The status line can be drawn before the rows of the same frame.
wait_for "PROCEDURE DIVISION" 5
screen | grep -qF "macro" && fail "a word of the command was taken for a macro's name"

exit_by_menu
echo "ok"
