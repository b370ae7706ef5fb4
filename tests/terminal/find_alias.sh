#!/usr/bin/env bash
# In a real terminal (tmux): FIND without operands opens the Find dialog, and
# a string holding a quote and a semicolon typed there is found and counted;
# CHANGE without operands changes it; an alias added in the command-alias
# dialog works as a command at once and after a restart.
source "$(dirname "$0")/terminal.bash" "$1"

printf "say it's;done\nplain\nx it's;done\n" > "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.3; }
type_command() { keys -l "$1"; keys Enter; }
# A hit puts the cursor on it; Home brings it back to the command field.
again() { keys Home; type_command "$1"; }

start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
sleep 1  # the terminal has settled: nothing typed is taken for its answers
type_command "find plain all"
wait_for "Found 1 occurrences in 1 lines." 5
# The dialog holds that search; the string typed in place of it is found.
again "find"
wait_for "Occurrence:" 5
keys End BSpace BSpace BSpace BSpace BSpace
keys -l "it's;done"
keys Enter
wait_for "Found 2 occurrences in 2 lines." 5
again "change"
wait_for "Change to:" 5
keys Tab
keys -l "ok"
keys Enter
wait_for "x ok" 5
wait_for "say ok" 5

# A new command alias: the list comes back with it, and it runs FIND.
again "aliascmd"
wait_for "Command Aliases" 5
keys Tab
keys Enter
wait_for "New Command Alias" 5
keys -l "ff"
keys Tab
keys -l "find"
keys Enter
# The list comes back (the new alias is its last row).
wait_for "Command Aliases" 5
screen | grep -qF "New Command Alias" && fail "the edit dialog stayed"
keys F3
wait_for "*** Top of File ***" 5
again "ff plain all"
wait_for "Found 1 occurrences in 1 lines." 5
# File/Exit saves the changed file and the main profile.
keys M-f
wait_for "Exit" 5
keys x
wait_for "save changes?" 5
keys Enter
for _ in $(seq 1 100); do [ -f "$work/status" ] && break; sleep 0.1; done
grep -qx "EXIT=0" "$work/status" || fail "the program did not end"
stop_server

# After a restart the alias is still there.
rm -f "$work/status"
start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
sleep 1
type_command "ff ok all"
wait_for "Found 2 occurrences in 2 lines." 5
exit_by_menu
echo "ok"
