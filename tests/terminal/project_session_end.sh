#!/usr/bin/env bash
# A project left open when the session ends is written as its close writes
# it: files added and then edited from the project are in its file after
# File, Exit; a file excluded and then a hang-up of the terminal leave it out.
source "$(dirname "$0")/terminal.bash" "$1"
source "$(dirname "$0")/project.bash"

mkdir -p "$work/src" "$KOVLE45/user"
printf 'alpha record of file a\n' > "$work/src/a.cbl"
printf 'beta record of file b\n' > "$work/src/b.cbl"
printf 'line 1\n' > "$work/notes.txt"
project="$KOVLE45/user/DEMO.prj"
: > "$project"
# The project DEMO opened from the list of projects.
open_demo() {
  start_program "$work/notes.txt"
  wait_for "*** Top of File ***" 10
  sleep 1  # the terminal has settled: nothing typed is taken for its answers
  type_command "projectlist"
  row_letter "DEMO" s
}

# Files added, then one edited from the project: File, Exit ends the session.
open_demo
add_cobol_files
wait_for "b.cbl" 5
row_letter "b.cbl" e
wait_for "of file b" 5
exit_by_menu
cmp <(printf 'File=%s\nFile=%s\n' "$work/src/a.cbl" "$work/src/b.cbl") "$project" ||
  fail "after Exit the project file holds: $(cat "$project")"

# a.cbl excluded, b.cbl edited, and then the terminal goes away.
stop_server
rm -f "$work/status"
open_demo
wait_for "File List for DEMO" 5
row_letter "a.cbl" x
wait_until '! screen | grep -qF "a.cbl"' 5 "a.cbl to leave the project"
row_letter "b.cbl" e
wait_for "of file b" 5
stop_server
wait_until 'cmp -s <(printf "File=%s\n" "$work/src/b.cbl") "$project"' 10 "the project file to lose a.cbl" ||
  fail "after the hang-up the project file holds: $(cat "$project")"
echo "ok"
