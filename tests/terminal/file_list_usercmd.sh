#!/usr/bin/env bash
# The U line command of the file list, in a directory whose name holds a
# semicolon and a quote: a user command made in the dialog there runs a macro
# that writes down the file of the row, and a kept one runs an external command on
# that file; the name reaches each as one name and runs nothing. With the
# XCMD dialog's tmux choice, a command with Stop waits for Enter in a tmux
# window of its own while the editor stays in its own.
source "$(dirname "$0")/terminal.bash" "$1"

dir="$work/d;touch PWNED'q"
mkdir -p "$dir" "$KOVLE45/user"
printf 'alpha\n' > "$dir/notes.txt"
printf 'beta\n' > "$dir/other.txt"
cat > "$KOVLE45/user/SHOWNAME.C" <<MACRO
void main(void)
{
   char *n;
   int h;
   n = KOVSERVICE('VGET', 'ZDSN');
   h = FILEOPEN('$work/macro.out', 'w');
   FILERECWRITE(h, n);
   FILECLOSE(h);
}
MACRO
cat > "$KOVLE45/profiles/copyit.ucmd" <<'UCMD'
Name=COPYIT
Description=Copy the file
Command=cp &ZDSN &ZDSN.copy
Mode=External
Interpret=TRUE
Stop=FALSE
Batch=FALSE
UCMD
# Started in that directory, on the directory itself (its name cannot be put
# into the session's command line as it stands).
tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -c "$dir" -e KOVLE45="$KOVLE45" \
  -e XDG_STATE_HOME="$XDG_STATE_HOME" \
  "TERM=$term; export TERM; sh -c '\"$prog\" \"\$PWD\"; echo EXIT=\$? > \"$work/status\"; echo PROGRAM ENDED; sleep 30'"
keys() { tmux -S "$sock" send-keys "$@"; }
wait_for "2 files" 10

# U on the second row: the list of user commands; N makes one of mode Macro.
keys Tab Down
keys -l "u"
keys Enter
wait_for "User Commands" 10
wait_for "COPYIT      Copy the file" 5
keys -l "n"
wait_for "Description:" 5
keys -l "showname"
keys Tab
keys -l "Name the file"
keys Tab
keys -l "showname"
keys Tab
keys Down
keys Enter
wait_for "SHOWNAME    Name the file" 10
grep -qx "Mode=Macro" "$KOVLE45/user/SHOWNAME.ucmd" || fail "$(cat "$KOVLE45/user/SHOWNAME.ucmd")"
# Selected from the list, it runs the macro on the row's file.
keys Down
keys Enter
wait_until '[ -s "$work/macro.out" ]' 10 "the macro" || fail "the macro did not run"
[ "$(cat "$work/macro.out")" = "$dir/other.txt" ] || fail "macro: $(cat "$work/macro.out")"
wait_for "UserCmd" 10

# The kept one, external, on the first file, shown again at the top.
keys Home
keys -l "top"
keys Enter
wait_for "notes txt" 10
keys Tab
keys -l "u"
keys Enter
wait_for "User Commands" 10
keys Down Down Down Down
keys Enter
wait_until '[ -f "$dir/notes.txt.copy" ]' 10 "the copy" || fail "no copy made"
cmp -s "$dir/notes.txt" "$dir/notes.txt.copy" || fail "the copy differs"
wait_for "2 files" 10
[ -e "$dir/PWNED" ] || [ -e "$work/PWNED" ] || [ -e PWNED ] && fail "a file name ran a command"

# SYSTEM without a command: the dialog, with Stop in a tmux window of its own.
windows() { tmux -S "$sock" list-windows | wc -l; }
keys Home
keys -l "system"
keys Enter
wait_for "External Command" 10
keys -l "cat &ZDSNNAME"
keys M-m
wait_for "[X] Stop in a new tmux window" 5
keys Enter
wait_until '[ "$(windows)" = 2 ]' 10 "a second tmux window" || fail "no tmux window of its own"
other() { tmux -S "$sock" capture-pane -p -t :1; }
wait_until 'other | grep -qF "Press Enter to continue"' 10 "the pause" || { other; fail "no pause"; }
other | grep -qx "alpha" || { other; fail "the command did not run there"; }
# The editor did not wait: its window still shows the list.
tmux -S "$sock" select-window -t :0
wait_for "2 files" 10
tmux -S "$sock" send-keys -t :1 Enter
wait_until '[ "$(windows)" = 1 ]' 10 "the window to close" || fail "the window stayed"

exit_by_menu
# The choice is kept in the main profile.
grep -q "ZXCMD.TMUXWINDOW.*TRUE" "$KOVLE45/profiles/kovle.prf" || fail "the tmux choice was not kept"
[ -e "$dir/PWNED" ] || [ -e "$work/PWNED" ] || [ -e PWNED ] && fail "a file name ran a command"
echo "ok"
