#!/usr/bin/env bash
# External commands in a real terminal (tmux): SYSTEM with Stop puts the
# editor's screen away, shows the command and its output and waits for Enter,
# then the edit screen comes back whole. User commands, one made in the
# USERCMD dialog and one kept as a Macro, run on the current file, whose
# directory's name holds a semicolon and a quote: it reaches each command as
# one name and runs nothing.
source "$(dirname "$0")/terminal.bash" "$1"

dir="$work/d;touch PWNED'q"
mkdir -p "$dir"
printf 'alpha\nbeta\n' > "$dir/notes.txt"
cat > "$KOVLE45/profiles/name.ucmd" <<'UCMD'
Name=NAME
Description=Write the file's name
Command=SYSTEM nostop printf '%s' &ZDSN > &ZDSNPATH/name.out
Mode=Macro
Interpret=TRUE
Stop=FALSE
Batch=FALSE
UCMD
# Started in that directory, on the file by its short name.
tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -c "$dir" -e KOVLE45="$KOVLE45" \
  -e XDG_STATE_HOME="$XDG_STATE_HOME" \
  "TERM=$term; export TERM; sh -c '\"$prog\" notes.txt; echo EXIT=\$? > \"$work/status\"; echo PROGRAM ENDED; sleep 30'"
keys() { tmux -S "$sock" send-keys "$@"; }
wait_for "*** Top of File ***" 10
wait_for "alpha" 5

keys -l "system ls -l"
keys Enter
wait_for "Press Enter to continue" 10
wait_for "notes.txt" 5
screen | grep -qF "*** Top of File ***" && fail "the edit screen stayed"
keys Enter
wait_for "*** Top of File ***" 10
wait_for "beta" 5

# A user command made in the dialog: N in the list for a new one, then its
# name, description and command, and Enter to save it.
keys -l "usercmd"
keys Enter
wait_for "User Commands" 10
wait_for "NAME        Write the file's name" 5
keys -l "n"
wait_for "Description:" 5
keys -l "copy"
keys Tab
keys -l "Copy the file"
keys Tab
keys -l "cp &ZDSN &ZDSNPATH/copied.txt"
keys Enter
wait_for "COPY        Copy the file" 10
keys Escape
wait_for "*** Top of File ***" 5
# Saved into the first directory of the path, the user's own.
[ -f "$KOVLE45/user/COPY.ucmd" ] || fail "no COPY.ucmd"
grep -qx "Mode=External" "$KOVLE45/user/COPY.ucmd" || fail "$(cat "$KOVLE45/user/COPY.ucmd")"

# It runs through the shell (Interpret, no Stop) and the screen comes back.
keys -l "usercmd copy"
keys Enter
wait_until '[ -f "$dir/copied.txt" ]' 10 "the copy" || fail "no copy made"
cmp -s "$dir/notes.txt" "$dir/copied.txt" || fail "the copy differs"
wait_for "*** Top of File ***" 10
# The Macro one runs SYSTEM, which quotes the name itself.
keys -l "usercmd name"
keys Enter
wait_until '[ -s "$dir/name.out" ]' 10 "the name" || fail "no name written"
[ "$(cat "$dir/name.out")" = "$dir/notes.txt" ] || fail "name: $(cat "$dir/name.out")"
wait_for "*** Top of File ***" 10
[ -e "$dir/PWNED" ] || [ -e "$work/PWNED" ] || [ -e PWNED ] && fail "a file name ran a command"

exit_by_menu
echo "ok"
