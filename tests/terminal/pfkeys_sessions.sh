#!/usr/bin/env bash
# Function keys, the PF-key bar and a second session in a real terminal
# (tmux): FIND, then F5 twice steps to the next occurrences with the status
# line following; Shift+F5 runs its mapping; a click on a button of the bar
# runs its key; PFSHOW hides and shows the bar; SPLITV opens a second session
# beside the first, each listing the other in its Window menu; WINTILEH lays
# them out one below the other; DEFAULTS asks, and the next start has the
# built-in defaults, where F3 ends the edit task.
source "$(dirname "$0")/terminal.bash" "$1"

# "kiwi" on lines 2, 4 and 6 of sixty.
for i in $(seq 1 60); do
  case $i in
    2 | 4) echo "kiwi line $i" ;;
    6) echo "line 6 kiwi" ;;
    *) echo "line $i" ;;
  esac
done > "$work/notes.txt"
# Settings of this user's own: the bar shown, and Shift+F5 going to the bottom.
mkdir -p "$KOVLE45/profiles"
cat >> "$KOVLE45/profiles/kovle.prf" <<'PRF'
ZPFSHOW,TRUE
ZF05.SHIFT,Bottom
PRF

keys() { tmux -S "$sock" send-keys "$@"; }
command_line() { keys -t "$1" -l "$2"; keys -t "$1" Enter; }
# Every pane as "id left top width height", in the order of their windows.
panes() { tmux -S "$sock" list-panes -a -F '#{pane_id} #{pane_left} #{pane_top} #{pane_width} #{pane_height}'; }
pane_screen() { tmux -S "$sock" capture-pane -p -t "$1"; }
bar_shown() { screen | grep -qF "[ F12  ]"; }
data_rows() { screen | grep -c '^[0-9]\{6\} ' || true; }

start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
first=$(tmux -S "$sock" display -p '#{pane_id}')
wait_for "[ F12  ]" 5

# FIND, then F5 (RFIND) twice: the second and third occurrences, the status line following.
command_line "$first" "find kiwi"
wait_for "Line 2  Col 1" 5
keys F5
wait_for "Line 4  Col 1" 5
keys F5
wait_for "Line 6  Col 8" 5

# Shift+F5 runs its mapping: to the bottom of the file.
keys S-F5
wait_for "000060 line 60" 5

# A click on the F7 button of the bar (Up) scrolls a page up.
bar_row=29
col=$(column_of "F7" $bar_row)
[ -n "$col" ] || fail "no F7 button on row $bar_row"
click "$col" $bar_row
wait_until '! screen | grep -qF "000060 line 60"' 5 "the page to scroll up"
wait_for "000014 line 14" 5

# PFSHOW hides the bar, giving its row to the file, and shows it again.
rows=$(data_rows)
command_line "$first" "pfshow"
wait_until '[ "$(data_rows)" -eq $(( rows + 1 )) ]' 5 "the file to take the bar's row"
bar_shown && fail "PFSHOW left the bar"
command_line "$first" "pfshow"
wait_for "[ F12  ]" 5
[ "$(data_rows)" -eq "$rows" ] || fail "the bar took no row back"

# SPLITV: a second session in a pane beside the first.
command_line "$first" "splitv"
wait_until '[ "$(panes | wc -l)" -eq 2 ]' 10 "a second pane"
second=$(panes | awk -v f="$first" '$1 != f {print $1}')
read -r _ left1 top1 _ _ < <(panes | grep "^$first ")
read -r _ left2 top2 _ _ < <(panes | grep "^$second ")
[ "$top1" -eq "$top2" ] && [ "$left2" -gt "$left1" ] || fail "the new session is not beside the first: $(panes)"
wait_until 'pane_screen "$second" | grep -qF "File  Edit"' 10 "the second session"
# Each Window menu lists both sessions: the first by its file, the second by its number.
for pane in "$first" "$second"; do
  keys -t "$pane" M-w
  wait_until 'pane_screen "$pane" | grep -qF "LE[2]" && pane_screen "$pane" | grep -qF "notes.txt ("' 5 \
    "both sessions in the Window menu of $pane"
  keys -t "$pane" Escape
  wait_until '! pane_screen "$pane" | grep -qF "Tile Horizontal"' 5 "the menu of $pane to close"
done

# WINTILEH: one below the other, each the whole width.
command_line "$first" "wintileh"
wait_until '[ "$(panes | awk "{print \$2}" | sort -u)" = 0 ] && [ "$(panes | awk "{print \$3}" | sort -u | wc -l)" -eq 2 ]' \
  5 "the sessions one below the other"
read -r _ _ top1 width1 _ < <(panes | grep "^$first ")
read -r _ _ top2 width2 _ < <(panes | grep "^$second ")
[ "$top1" -lt "$top2" ] && [ "$width1" -eq 100 ] && [ "$width2" -eq 100 ] || fail "not tiled in slot order: $(panes)"

# The second session ends (its pane closes); DEFAULTS asks in the first, and OK ends it.
keys -t "$second" M-f
wait_until 'pane_screen "$second" | grep -qF "Open File"' 5 "the File menu of the second session"
keys -t "$second" x
wait_until '[ "$(panes | wc -l)" -eq 1 ]' 10 "the second session to end"
# tmux lists the pane at its new size at once but may tell the program a
# quarter of a second later (it spaces out the resizes of a pane): the first
# session has its whole height when it draws the bar on the last row again.
wait_until '[ "$(row_of "[ F12  ]")" = $bar_row ]' 5 "the first session to take the whole height"
command_line "$first" "defaults"
wait_for "OK to shut down KOV to restore defaults?" 5
keys -t "$first" Enter
wait_until '[ -s "$work/status" ]' 10 "the program to end" || fail "DEFAULTS did not end the program"
grep -qx "EXIT=0" "$work/status" || fail "exit status: $(cat "$work/status")"

# The next start has the built-in defaults: no bar, and Shift+F5 is EXPORT
# again, which asks for the name of the file to write.
stop_server
rm -f "$work/status"
start_program "$work/notes.txt"
wait_for "*** Top of File ***" 10
bar_shown && fail "the bar of the old profile is still shown"
keys S-F5
wait_for "Navigate to directory, specify EXPORT file name" 5
keys Escape
wait_until '! screen | grep -qF "Navigate to directory"' 5 "the file chooser to close"
# F3 ends the edit task, and with it the program started on that file.
keys F3
wait_until '[ -s "$work/status" ]' 10 "F3 to end the task" || fail "F3 did not end the task"
grep -qx "EXIT=0" "$work/status" || fail "exit status: $(cat "$work/status")"
echo "ok"
