#!/usr/bin/env bash
# The settings dialogs in a real terminal (tmux) of 80x24: Options, Editor
# changes the vertical scroll amount to HALF and PgDn then scrolls by half a
# page; the Ctrl-key page maps Ctrl+K to BOTTOM, which Ctrl+K then runs; the
# search paths refuse a directory that does not exist.
source "$(dirname "$0")/terminal.bash" "$1"

for i in $(seq 1 80); do printf 'line %d\n' "$i"; done > "$work/lines.txt"
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.2; }
# The number of the first "line N" on the screen.
first_line() { screen | grep -oE 'line [0-9]+' | head -1 | cut -d' ' -f2; }

start_program "$work/lines.txt"
wait_for "*** Top of File ***" 10
tmux -S "$sock" resize-window -t 0 -x 80 -y 24 2>/dev/null || tmux -S "$sock" resize-pane -t 0 -x 80 -y 24
sleep 1
shown=$(screen | grep -cE 'line [0-9]+')

# Options, Editor: ScrollModeVertical (the fourth row) becomes HALF.
keys M-o
wait_for "Editor" 5
keys e
wait_for "Editor Options (dbl-click on item to edit it)" 5
keys Down
keys Up
keys Down Down Down
keys Enter
wait_for "Edit Choice" 5
keys Down
keys Enter
wait_for "ScrollModeVertical          HALF" 5
keys M-o
wait_for "*** Top of File ***" 5
keys NPage
wait_until '[ "$(first_line)" != 1 ]' 5 "the page to scroll" || fail "PgDn did not scroll"
top=$(first_line)
# Half of the rows shown, not a whole page.
[ "$top" -gt 2 ] && [ "$top" -lt $((shown - 2)) ] || fail "PgDn scrolled to line $top with $shown lines shown"

# Options, Keys, Ctrl Keys: Ctrl+K (the eighth field) runs BOTTOM.
keys M-o
wait_for "Editor" 5
keys k
keys c
wait_for "Keys Ctrl+A to Ctrl+Z" 5
keys Tab Tab Tab Tab Tab Tab Tab
keys -l "BOTTOM"
keys Enter
wait_until '! screen | grep -qF "Keys Ctrl+A to Ctrl+Z"' 5 "the page to close" || fail "the Ctrl-key page stayed"
keys C-k
wait_for "*** Bottom of File ***" 5

# Options, Paths: a directory that does not exist is refused.
keys M-o
wait_for "Editor" 5
keys p
wait_for "Search Paths" 5
keys Home
keys -l "/no/such/dir"
keys '\;'  # escaped: tmux takes a bare ';' for the end of its command
keys Enter
wait_for "'/no/such/dir' is not a valid path." 5
keys Enter
# Every other list the test's tree leaves pointing nowhere gets its own
# message; then the dialog comes back.
for _ in 1 2 3 4 5 6 7 8; do
  screen | grep -qF "Search Paths" && break
  if screen | grep -qF "is not a valid path."; then keys Enter; else sleep 0.2; fi
done
wait_for "Search Paths" 5
keys F3

exit_by_menu
echo "ok"
