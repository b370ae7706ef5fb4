#!/usr/bin/env bash
# Projects in a real terminal (tmux): PROJECTLIST lists none, New makes DEMO,
# Select opens it, AddBulk adds the directory's COBOL files, Esc in Add's
# chooser returns to the project's list (one Esc then closes it), closing writes
# the project file; opened again, the project lists its files and E on a row
# edits that file, after which the project comes back.
source "$(dirname "$0")/terminal.bash" "$1"
source "$(dirname "$0")/project.bash"

mkdir -p "$work/src"
printf 'alpha record of file a\n' > "$work/src/a.cbl"
printf 'beta record of file b\n' > "$work/src/b.cbl"
printf 'not cobol\n' > "$work/src/c.txt"
printf 'line 1\n' > "$work/notes.txt"

start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
sleep 1  # the terminal has settled: nothing typed is taken for its answers
type_command "projectlist"
wait_for "<In: $KOVLE45/user>" 5
keys M-n
wait_for "New Project" 5
keys -l "demo"
keys Enter
wait_until '! screen | grep -qF "New Project"' 5 "ProjNew to end"
wait_for "DEMO" 5
project=$(find "$work" -iname 'DEMO.prj' | head -1)
[ -n "$project" ] || fail "no DEMO.prj was made"
[ -s "$project" ] && fail "the new project file is not empty"

row_letter "DEMO" s
add_cobol_files
wait_for "a.cbl" 5
wait_for "b.cbl" 5
screen | grep -qF "c.txt" && fail "the mask let c.txt in"
# Add, then Esc in the chooser: the project's list comes back, once.
keys M-a
wait_for "select files to add" 5
keys Escape
wait_until '! screen | grep -qF "select files to add"' 5 "the chooser to close"
wait_for "File List for DEMO" 5
# Closing the project writes its file; the list of projects comes back.
keys Escape
wait_for "<In: $KOVLE45/user>" 5
wait_until '[ -s "$project" ]' 5 "the project file to be written"
cmp <(printf 'File=%s\nFile=%s\n' "$work/src/a.cbl" "$work/src/b.cbl") "$project" ||
  fail "the project file holds: $(cat "$project")"

# Opened again: E on a row edits its file; the end of the edit shows the project.
row_letter "DEMO" s
wait_for "File List for DEMO" 5
row_letter "b.cbl" e
wait_for "of file b" 5
keys F3
wait_for "File List for DEMO" 5
keys Escape
wait_for "Projects" 5
keys Escape
wait_for "*** Top of File ***" 5
exit_by_menu
echo "ok"
