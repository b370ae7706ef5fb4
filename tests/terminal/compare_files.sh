#!/usr/bin/env bash
# Utility, Compare, File to File in a real terminal (tmux): the dialog shows
# the two files the profile remembers, Enter runs a Full compare, its report
# comes up in a browse task, and F3 brings the dialog back.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'alpha\nbeta\ngamma\n' > "$work/old.txt"
printf 'alpha\nBETA\ngamma\ndelta\n' > "$work/new.txt"
printf 'line 1\n' > "$work/notes.txt"
mkdir -p "$KOVLE45/profiles"
cat >> "$KOVLE45/profiles/kovle.prf" <<PRF
ZCOMP.SPEC.OLD,$work/old.txt
ZCOMP.SPEC.NEW,$work/new.txt
ZCOMP.MODE,Full
PRF

start_program "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; }

wait_for "*** Top of File ***" 10
keys M-u
wait_for "Compare" 5
keys c
wait_for "File to File" 5
keys f
wait_for "Compare Files" 5
wait_for "$work/old.txt" 5
keys Enter
wait_for "File Compare" 10
wait_for "D 000002 'beta" 5
wait_for "I 000002 'BETA" 5
wait_for "I 000004 'delta" 5
wait_for "Summary:  1 lines deleted,  2 lines inserted,  2 lines matched" 5
keys F3
wait_for "Compare Files" 5
wait_for "$work/new.txt" 5
keys Escape
wait_until '! screen | grep -qF "Compare Files"' 5 "the dialog to close"
wait_for "line 1" 5
exit_by_menu
echo "ok"
