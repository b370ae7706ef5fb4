#!/usr/bin/env bash
# In a real terminal (tmux): HELP FIND opens the program again, in a new tmux
# window, browsing the edit-command help at the line "TOPIC: FIND"; F1 in the
# Find dialog opens the dialog's own topic the same way, and the dialog
# comes back; HELP LICENSE browses the licence in the asking session.
source "$(dirname "$0")/terminal.bash" "$1"

printf "one\ntwo\n" > "$work/notes.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.3; }
type_command() { keys -l "$1"; keys Enter; }
windows() { tmux -S "$sock" list-windows -F '#{window_index}' | wc -l; }
# The screen of the newest window.
viewer() { tmux -S "$sock" capture-pane -p -t ":$(tmux -S "$sock" list-windows -F "#{window_index}" | tail -1)"; }
# The viewer shows the help file with the topic's line second from the top
# (the line before it first), in browse.
wait_viewer() {
  want=$1
  wait_until '[ "$(windows)" -eq "$want" ]' 10 "$want windows" || fail "no viewer window"
  wait_until 'viewer | grep -qF "TOPIC: FIND"' 10 "the viewer at TOPIC: FIND" || { viewer; fail "viewer"; }
  viewer | grep -qF "BROWSE" || { viewer; fail "the viewer does not browse"; }
  # Under the menu, the tool bar and the command field: the line before the topic, then the topic.
  viewer | sed -n 5p | grep -q "^TOPIC: FIND " || { viewer; fail "the topic is not the second line shown"; }
  viewer | grep -qF "FIND string [NEXT|PREV|FIRST|LAST|ALL]" || { viewer; fail "the topic's text is not shown"; }
  # The topic is found by its whole line: not on TOPIC: FLIP or a text line.
  viewer | grep -qF "TOPIC: EXPORT" && { viewer; fail "the viewer stopped before the topic"; }
  return 0
}

start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
sleep 1
[ "$(windows)" -eq 1 ] || fail "more than one window at the start"

type_command "help find"
wait_viewer 2
# The asking session goes on with its file.
tmux -S "$sock" capture-pane -p -t :0 | grep -qF "one" || fail "the editing session lost its file"

# F1 in the Find dialog: the dialog's context topic, and the dialog comes back.
tmux -S "$sock" select-window -t :0
keys Home
type_command "find"
wait_for "Occurrence:" 5
keys F1
wait_viewer 3
tmux -S "$sock" select-window -t :0
wait_until 'tmux -S "$sock" capture-pane -p -t :0 | grep -qF "Occurrence:"' 5 "the Find dialog again" ||
  fail "the Find dialog did not come back"

# END in each viewer ends it, and its window closes.
for w in $(tmux -S "$sock" list-windows -F '#{window_index}' | tail -n +2); do
  tmux -S "$sock" send-keys -t ":$w" F3
done
wait_until '[ "$(windows)" -eq 1 ]' 10 "the viewers to end" || fail "a viewer did not end"
keys F3
wait_for "*** Top of File ***" 5

# HELP LICENSE browses the licence in this session; END goes back to the file.
keys Home
type_command "help license"
wait_for "MIT License" 10
screen | grep -qF "BROWSE" || { screen; fail "the licence is not browsed"; }
keys F3
wait_until 'screen | grep -qF "one"' 5 "the file again" || { screen; fail "END did not go back to the file"; }
exit_by_menu
echo "ok"
