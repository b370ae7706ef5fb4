#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux) on a file: the toolbar, the
# command bar and the scroll bars show, and are laid out again when the
# terminal changes size; Ctrl+Enter, which a plain terminal cannot tell from
# Enter, arrives through the terminal's fuller keyboard reports and submits
# the command field (3270-style Enter keys).
source "$(dirname "$0")/terminal.bash" "$1"

# Enter is the carriage return, Ctrl+Enter the 3270 ENTER.
printf 'ZWINSTYLEENTER FALSE\n' > "$work/kov/profiles/kovle.prf"
printf 'first\nsecond\n' > "$work/notes.txt"

# The terminal passes on the keys it can tell apart once the program asks.
tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" -e XDG_STATE_HOME="$XDG_STATE_HOME" "sleep 60"
tmux -S "$sock" set -g extended-keys on
tmux -S "$sock" respawn-pane -k -e KOVLE45="$KOVLE45" -e XDG_STATE_HOME="$XDG_STATE_HOME" \
  "TERM=$term; export TERM; sh -c '\"$prog\" \"$work/notes.txt\"; echo EXIT=\$? > \"$work/status\"; sleep 30'"

line() { screen | sed -n "$1p"; }
# The layout of a width x height terminal: the toolbar, the command bar with
# its buttons at the right end, the vertical bar down the text rows (they end
# two rows above the bottom) and the horizontal bar below them, as wide as
# the text (width - 1): its arrows, its thumb and width - 4 cells of track.
check_layout() {  # width height
  local bottom_text=$(( $2 - 2 )) bar=$(( $2 - 1 ))
  line 2 | grep -qF "8<" || fail "no toolbar on row 2"
  line 3 | grep -q '^Command .*\[Enter\]\[x\]$' || fail "no command bar on row 3"
  line 4 | grep -q '▲$' || fail "the vertical bar does not start on row 4"
  line "$bottom_text" | grep -q '▼$' || fail "the vertical bar does not end on row $bottom_text"
  line "$bar" | grep -q '^◄█░*►$' || fail "no horizontal bar on row $bar"
  local track
  track=$(line "$bar" | grep -o '░' | wc -l)
  [ "$track" -eq $(( $1 - 4 )) ] || fail "the horizontal bar is $track cells of track wide, not $(( $1 - 4 ))"
}

wait_for "[Enter][x]" 10
check_layout 100 30

tmux -S "$sock" resize-window -x 60 -y 20
wait_for "◄█$(printf '░%.0s' $(seq 1 56))►" 5
check_layout 60 20

tmux -S "$sock" resize-window -x 90 -y 25
wait_for "◄█$(printf '░%.0s' $(seq 1 86))►" 5
check_layout 90 25

# The command field has the focus; a click puts it in the text rows. FIND
# answers 'find x' in a box (X is its keyword for the excluded lines, which
# leaves no string to find).
msg="Expected 1 string parameters, got 0 string parameters."
tmux -S "$sock" send-keys -l 'find x'
wait_for "Command find x" 5
click 20 4
wait_cursor 20,4 5
# Enter, the carriage return, takes the cursor to the line-command area of the
# next line.
tmux -S "$sock" send-keys Enter
wait_cursor 0,5 5
wait_for "Line 2  Col -" 5
if screen | grep -qF "$msg"; then fail "Enter submitted the field"; fi
line 3 | grep -q '^Command find x ' || fail "Enter emptied the field"
tmux -S "$sock" send-keys C-Enter
wait_for "$msg" 5
line 3 | grep -q '^Command  *▼' || fail "the submitted field was not emptied"
# The message box has the cursor and takes Enter; the cursor goes back where
# it was.
wait_until '[ "$(cursor)" != 0,5 ]' 5 "the cursor in the message box"
tmux -S "$sock" send-keys Enter
wait_cursor 0,5 5
if screen | grep -qF "$msg"; then fail "the message stayed"; fi

exit_by_menu
echo "ok"
