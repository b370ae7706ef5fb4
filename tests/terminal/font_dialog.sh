#!/usr/bin/env bash
# The font dialogs in a real terminal (80x24): the chooser opens the edit
# font's dialog, a new face ends it as Sync does and it comes back for that
# face, Select keeps the font, and the next start has it from the main profile.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'alpha\n' > "$work/a.txt"
start_program "$work/a.txt"
tmux -S "$sock" resize-window -x 80 -y 24
keys() { tmux -S "$sock" send-keys "$@"; }
wait_for "*** Top of File ***" 10
keys -l "dialog fontmenu"
keys Enter
wait_for "Choose the font to set:" 10
keys -l "e"
wait_for "EDIT Font  ('Sync' automatically pressed when face changes.)" 10
wait_for "Current EDIT font: Courier,10" 5
screen | grep -qF "drawn in the font and size of the terminal" || fail "the terminal's part is not told"
# The next face: the dialog comes back at once with it.
keys Down
wait_until '! screen | grep -qF "Current EDIT font: Courier,10"' 10 "the dialog to come back for the new face" ||
  fail "no Sync on a new face"
face=$(screen | sed -n 's/.*Current EDIT font: \([^,]*\),.*/\1/p' | head -1)
[ -n "$face" ] || fail "no face shown"
keys M-s
wait_for "Choose the font to set:" 10
keys Escape
wait_until '! screen | grep -qF "Choose the font to set:"' 5 "the chooser to close"
exit_by_menu
grep -q "^ZFONT.EDIT,$face," "$KOVLE45/profiles/kovle.prf" || fail "not kept: $(grep ZFONT "$KOVLE45/profiles/kovle.prf")"

# The next start shows it, reached from the menu: Options, Font, Edit.
rm -f "$work/status"
stop_server
start_program "$work/a.txt"
wait_for "*** Top of File ***" 10
keys M-o
wait_for "Font" 5
keys n
wait_for "Print" 5
keys e
wait_for "Current EDIT font: $face," 10
keys Escape
wait_until '! screen | grep -qF "Current EDIT font:"' 5 "the font dialog to close"
exit_by_menu
echo "ok"
