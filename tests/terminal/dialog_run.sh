#!/usr/bin/env bash
# A dialog from a definition file on the dialog path, in a real terminal
# (tmux): typing into its field, ticking its check box, picking list rows by
# letter and from its popup menu with the mouse, F3, Esc and Enter; shown
# again, it holds what was left in it. Then the same dialog in a terminal too
# small for it.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$KOVLE45/dialogs" "$KOVLE45/profiles"
cp "$(dirname "$0")/../dialogs/fixtures/testdlg.dlg" "$KOVLE45/dialogs/"
# The list's rows and its popup menu come from the profile's variables.
cat >> "$KOVLE45/profiles/kovle.prf" <<'PRF'
TESTDLG.ROWS.0,3
TESTDLG.ROWS.1,apple
TESTDLG.ROWS.2,banana
TESTDLG.ROWS.3,cherry
TESTDLG.MENU.0,1
TESTDLG.MENU.1,Open
PRF
printf 'line 1\n' > "$work/notes.txt"

start_program "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; }
open_dialog() {
  keys -l "dialog testdlg"
  keys Enter
  wait_for "Dialog test" 10
}

wait_for "*** Top of File ***" 10
open_dialog
# Type a name, tick Wrap, go to the list, pick its second row and reply D.
keys -l "hello"
keys Tab
keys Space
wait_for "[X] Wrap" 5
keys Tab
keys Down
keys -l "d"
wait_for "*** Top of File ***" 5
open_dialog
wait_for "Reply:   D" 5
wait_for "hello" 5
# F3 closes without a reply: what is typed is lost.
keys End
keys -l "XYZ"
wait_for "helloXYZ" 5
keys F3
wait_for "*** Top of File ***" 5
open_dialog
wait_for "hello" 5
screen | grep -qF "helloXYZ" && fail "F3 kept what was typed"
# Esc closes too; Enter pushes OK and keeps what is typed.
keys Escape
wait_for "*** Top of File ***" 5
open_dialog
keys End
keys -l "!"
keys Enter
wait_for "*** Top of File ***" 5
open_dialog
wait_for "hello!" 5
keys Escape
wait_for "*** Top of File ***" 5

# A right click on a row of the list opens its popup menu; a click on its item
# replies with it and ends the dialog.
open_dialog
row=$(row_of "cherry")
[ -n "$row" ] || fail "no cherry row"
click "$(column_of "cherry" "$row")" "$row" right
wait_for "│ Open" 5
row=$(row_of "│ Open")
click "$(column_of "Open" "$row")" "$row"
wait_until '! screen | grep -qF "Dialog test"' 5 "the popup choice to end the dialog"
open_dialog
wait_for "Reply:   Open" 5
keys Escape
wait_for "*** Top of File ***" 5

# In a terminal of nine rows the dialog shows what fits and scrolls.
tmux -S "$sock" resize-window -t 0 -x 60 -y 9 2>/dev/null || tmux -S "$sock" resize-pane -t 0 -x 60 -y 9
open_dialog
keys Tab
keys Tab
keys Tab
wait_for "Cancel" 5
keys Escape
# The dialog is gone before the terminal grows again (a resize arriving while
# the terminal still waits to see whether Esc begins a sequence would take it).
wait_until '! screen | grep -qF "Dialog test"' 5 "the dialog to close"
tmux -S "$sock" resize-window -t 0 -x 100 -y 30 2>/dev/null || true
wait_for "*** Top of File ***" 5

exit_by_menu
echo "ok"
