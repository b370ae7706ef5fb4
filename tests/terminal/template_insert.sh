#!/usr/bin/env bash
# TEMPLATE in a real terminal (tmux): the COBOL program skeleton goes in above
# the cursor line, indented to the cursor's column (area A, column 8), with
# the cursor on its mark before the program's name; SAVE writes it.
source "$(dirname "$0")/terminal.bash" "$1"

printf '      * END OF PROGRAM\n' > "$work/prog.cbl"

start_program "$work/prog.cbl"

keys() { tmux -S "$sock" send-keys "$@"; }

wait_for "*** Top of File ***" 10
# The command is typed first; the cursor then goes to line 1, column 8, and
# Enter runs the command there.
keys -l "template program"
wait_for "Command template program" 5
keys Down
wait_until 'screen | grep -q "Line [-0-9]*  Col"' 5 "the cursor in the edit area"
keys Down
wait_for "Line 1  Col" 5
# Down keeps the cursor's screen column: Left or Right step it to column 8,
# which shows at screen column 8 (the text shows from column 7 on, right of
# the 7 columns of the prefix).
for _ in $(seq 1 40); do
  x=$(cursor | cut -d, -f1)
  [ "$x" -eq 8 ] && break
  before=$(cursor)
  if [ "$x" -gt 8 ]; then keys Left; else keys Right; fi
  wait_until '[ "$(cursor)" != "$before" ]' 5 "the cursor to move"
done
wait_for "Line 1  Col 8" 5
keys Enter
wait_for "PROGRAM-ID. PROGNAME." 5
# The cursor is on the mark: line 2 of the skeleton, column 20.
wait_for "Line 2  Col 20" 5
screen | grep -q "^000001  IDENTIFICATION DIVISION\. " || fail "the skeleton is not at column 8"
# What is typed there goes in before the name.
keys -l "PAYROLL"
wait_for "PROGRAM-ID. PAYROLLPROGNAME." 5
keys Home
wait_for "Line -  Col -" 5
keys -l "save"
wait_for "Command save" 5
keys Enter
# The records are padded to 80 columns, as the COBOL profile's numbered records are.
wait_until 'grep -qx "       PROGRAM-ID. PAYROLLPROGNAME\. *" "$work/prog.cbl"' 5 "the file to be saved" ||
  fail "the file holds: $(cat "$work/prog.cbl")"
[ "$(head -n 1 "$work/prog.cbl" | wc -c)" -eq 81 ] || fail "the first record is not 80 columns: $(head -n 1 "$work/prog.cbl")"
exit_by_menu
echo "ok"
