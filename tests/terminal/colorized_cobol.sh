#!/usr/bin/env bash
# Opens a COBOL program in a real terminal (tmux) under its delivered
# colorization and reads the colours tmux holds for the screen: keywords,
# a comment line and a literal each in their own colour, apart from plain
# text; then an asterisk typed in the indicator column turns a line into a
# comment at once.
source "$(dirname "$0")/terminal.bash" "$1"

cat > "$work/hello.cob" <<'COBOL'
000100 IDENTIFICATION DIVISION.
000200* SAYS HELLO
000300     DISPLAY 'HELLO'.
000400     MOVE A TO B.
COBOL

start_program "$work/hello.cob"
keys() { tmux -S "$sock" send-keys "$@"; }
colours() { tmux -S "$sock" capture-pane -p -e; }
# The foreground colour the terminal was given last before the text, on the
# first row that holds the text as one run.
fg_of() {
  local text="$1" row
  row=$(colours | grep -F -m1 -- "$text") || return 1
  printf '%s' "${row%%"$text"*}" | grep -oE $'\e\\[38;[0-9;]*m' | tail -1
}

wait_for "*** Top of File ***" 10
wait_for "SAYS HELLO" 5
plain=$(fg_of " A ")
keyword=$(fg_of "DISPLAY")
comment=$(fg_of "* SAYS HELLO")
literal=$(fg_of "'HELLO'")
for v in plain keyword comment literal; do
  [ -n "${!v}" ] || fail "no colour found for the $v text"
done
[ "$(fg_of IDENTIFICATION)" = "$keyword" ] || fail "IDENTIFICATION is not coloured as DISPLAY"
[ "$(fg_of MOVE)" = "$keyword" ] || fail "MOVE is not coloured as DISPLAY"
[ "$keyword" != "$plain" ] || fail "keywords look like plain text"
[ "$comment" != "$plain" ] && [ "$comment" != "$keyword" ] || fail "the comment line is not in its own colour"
[ "$literal" != "$plain" ] && [ "$literal" != "$keyword" ] && [ "$literal" != "$comment" ] ||
  fail "the literal is not in its own colour"

# From the command field to line 4, Tab to its first column (the indicator
# column: the sequence numbers are scrolled off), and an asterisk there.
command_field=$(cursor)
keys Enter
wait_until '[ "$(cursor)" != "$command_field" ]' 5 "the cursor to leave the command field"
keys Down Down Down Down
wait_for "Line 4  Col -" 5
keys Tab
wait_for "Line 4  Col 7" 5
keys -l "*"
wait_until '[ "$(fg_of "MOVE A TO B.")" = "$comment" ]' 5 "line 4 to be a comment" ||
  fail "line 4 did not turn into a comment"
[ "$(fg_of "* SAYS HELLO")" = "$comment" ] || fail "line 2 lost its colour"
[ "$(fg_of "DISPLAY")" = "$keyword" ] || fail "line 3 lost its colour"

keys Home
wait_for "Line -  Col -" 5
keys -l "cancel"
keys Enter
wait_until '[ -s "$work/status" ]' 10 "the program to end" || fail "CANCEL did not end the program"
echo "ok"
