#!/usr/bin/env bash
# CONVERT in a real terminal (tmux): the wizard's pages take a CR LF file,
# variable records, "RECFM=V to RECFM=F", a record length of 80 and a new
# name beside the old file; the new file holds the records padded to 80
# bytes, and the record-length page shows again after the completion.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'first record\r\n\r\nthe third one\r\n' > "$work/in.txt"
printf 'line 1\n' > "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.3; }
type_command() { keys -l "$1"; keys Enter; }

start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
sleep 1  # the terminal has settled: nothing typed is taken for its answers
type_command "convert"
wait_for "Old file:" 5
keys -l "$work/in.txt"
keys Enter
wait_for "Record format of the old file:" 5
keys Enter
wait_for "Convert Variable Records" 5
keys Down Down
wait_for "RECFM=V to RECFM=F" 5
keys Enter
wait_for "New fixed record length:" 5
keys -l "80"
keys Enter
wait_for "New file:" 5
keys -l "out.fix"
keys Enter
wait_for "File conversion complete, new file in $work/out.fix" 5
keys Enter
wait_for "New fixed record length:" 5

expected="$work/expected"
{ printf '%-80s' 'first record'; printf '%-80s' ''; printf '%-80s' 'the third one'; } > "$expected"
cmp "$expected" "$work/out.fix" || fail "the new file differs from the records padded to 80 bytes"
cmp <(printf 'first record\r\n\r\nthe third one\r\n') "$work/in.txt" || fail "the old file changed"
echo "ok"
