#!/usr/bin/env bash
# A property sheet in a real terminal (tmux) of 80x24: a number refused above
# its maximum, then changed; a switch changed in its drop-down list, the
# sheet back with its caret on that row; OK applies both, and the sheet
# shows them when it comes back; F3 applies nothing. The sheet is the test host's (DIALOG TESTSHEET), given as $2.
source "$(dirname "$0")/terminal.bash" "$1"
prog="$2"

printf 'line 1\n' > "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.2; }
open_sheet() {
  keys Home
  keys -l "dialog testsheet"
  keys Enter
  wait_for "Test Sheet (dbl-click on item to edit it)" 5
}
# The names stand under the header's "Property".
row_under_header() {
  local header row
  header=$(screen | grep -F "Property   Value" | head -1)
  row=$(screen | grep -F "$1" | head -1)
  [ "${header%%Property*}" = "${row%%"$1"*}" ]
}

start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
tmux -S "$sock" resize-window -t 0 -x 80 -y 24 2>/dev/null || tmux -S "$sock" resize-pane -t 0 -x 80 -y 24
sleep 1  # the terminal has settled: nothing typed is taken for its answers
open_sheet
wait_for "Margin     72" 5
row_under_header "Margin     72" || fail "the rows do not stand under the header"

# The first row: a number above its maximum is refused, and the old value stays.
keys Down
keys Up
keys Enter
wait_for "Min=1   Max=255" 5
keys End BSpace BSpace
keys -l "300"
keys Enter
wait_for "Property 'Margin' greater than maximum allowed." 5
keys Enter
wait_for "Margin     72" 5
keys Down
keys Up
keys Enter
wait_for "Min=1   Max=255" 5
keys End BSpace BSpace
keys -l "80"
keys Enter
wait_for "Margin     80" 5

# The fourth row: a switch offers TRUE and FALSE.
keys Down
keys Down
keys Down
keys Enter
wait_for "Edit Switch" 5
keys Down
wait_for "FALSE" 5
keys Enter
wait_for "Wrap       FALSE" 5
# The sheet came back with its caret on the row just edited (the last).
keys Up
keys Down
keys Enter
wait_for "Edit Switch" 5
keys Escape
wait_until '! screen | grep -qF "Edit Switch"' 5 "the switch editor to close"
wait_for "Wrap       FALSE" 5
keys M-o
wait_for "Applied: Margin=80 Wrap=FALSE" 5

# Shown again, it holds what was applied; F3 after an edit applies nothing.
open_sheet
wait_for "Margin     80" 5
wait_for "Wrap       FALSE" 5
keys Down
keys Up
keys Enter
wait_for "Min=1   Max=255" 5
keys End BSpace BSpace
keys -l "90"
keys Enter
wait_for "Margin     90" 5
keys F3
wait_for "Applied: nothing" 5

exit_by_menu
echo "ok"
