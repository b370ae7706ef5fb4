#!/usr/bin/env bash
# Dialogs at 80x24 in a real terminal (tmux), as a user meets them: Alt+C in
# General Options toggles "Session cooperation", whose letter it is, and the
# dialog stays; BACKUP refuses a directory that does not exist and the reason
# is on the screen while the dialog is shown again.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'one\ntwo\n' > "$work/a.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.2; }
cooperation() { screen | grep -F "Session cooperation" | head -1; }

start_program "$work/a.txt"
wait_for "*** Top of File ***" 10
tmux -S "$sock" resize-window -t 0 -x 80 -y 24 2>/dev/null || tmux -S "$sock" resize-pane -t 0 -x 80 -y 24
sleep 1

# Options, General: Alt+C is the check box's letter, never Cancel's.
keys M-o
wait_for "Editor" 5
keys g
wait_for "General Options" 5
before=$(cooperation)
[ -n "$before" ] || fail "no Session cooperation check box"
keys M-c
wait_until '[ "$(cooperation)" != "$before" ]' 5 "the check box to change" || fail "Alt+C did not reach the check box"
screen | grep -qF "General Options" || fail "Alt+C closed the dialog"
keys Escape
wait_until '! screen | grep -qF "General Options"' 5 "the dialog to close" || fail "Esc left the dialog open"

# BACKUP: the refusal shows with the dialog that comes back.
keys -l "dialog backup"
keys Enter
wait_for "Backup Paths" 5
keys -l "/nowhere/at/all"
keys Enter
wait_for "'/nowhere/at/all' is not a directory" 5
screen | grep -qF "Backup Paths" || fail "the dialog did not come back"
keys Escape
wait_until '! screen | grep -qF "Backup Paths"' 5 "the dialog to close" || fail "Esc left the dialog open"

exit_by_menu
echo "ok"
