#!/usr/bin/env bash
# Selections and the clipboard in a real terminal (tmux): three lines selected
# with Shift+Down are copied and pasted after the last line; a rectangle
# selected by a Ctrl drag of the mouse is cut and pasted into other lines;
# SAVE writes exactly those bytes. A line copied in one session is pasted in
# a second session of the same user.
source "$(dirname "$0")/terminal.bash" "$1"

# The sessions share the clipboard file in the user's runtime directory; no
# desktop clipboard takes part.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY

target=""
screen() { tmux -S "$sock" capture-pane -p -t "$target"; }
cursor() { tmux -S "$sock" display -p -t "$target" '#{cursor_x},#{cursor_y}'; }
keys() { tmux -S "$sock" send-keys -t "$target" "$@"; }
# A mouse report: button code, 1-based column and row, M (press or move) or
# m (release), in the encoding the program asked for.
mouse() {
  if [ "$(tmux -S "$sock" display -p -t "$target" '#{mouse_sgr_flag}')" = 1 ]; then
    keys -l $'\e'"[<$1;$2;$3$4"
  else
    local b=$1 x y
    [ "$4" = m ] && b=$(( (b & ~3) | 3 ))
    b=$(printf "\\$(printf '%03o' $(( 32 + b )))")
    x=$(printf "\\$(printf '%03o' $(( 32 + $2 )))")
    y=$(printf "\\$(printf '%03o' $(( 32 + $3 )))")
    keys -l $'\e'"[M$b$x$y"
  fi
}
# A command typed into the command field (Home takes the cursor there).
command() {
  keys Home
  wait_for "Line -  Col -" 5
  keys -l "$1"
  wait_for "Command $1" 5
  keys Enter
}

printf 'line %s\n' 1 2 3 4 5 6 > "$work/one.txt"
start_program "$work/one.txt"
# Targets name their session exactly ("=name:"): a bare number would be
# taken for a window of the current session.
first="=$(tmux -S "$sock" list-sessions -F '#{session_name}' | head -n 1):"
target=$first
wait_for "*** Top of File ***" 10

# The line-command area of line 1, then three lines down with Shift.
command_field=$(cursor)
keys Enter
wait_until '[ "$(cursor)" != "$command_field" ]' 5 "the cursor to leave the command field"
keys Down
wait_for "Line 1  Col -" 5
for n in 2 3 4; do
  keys S-Down
  wait_for "Line $n  Col -" 5
done
command "copy"
wait_until '[ "$(cat "$XDG_RUNTIME_DIR/kov45l/clipboard" 2>/dev/null)" = "$(printf "line 1\r\nline 2\r\nline 3\r")" ]' 5 \
  "the three lines on the clipboard" || fail "the clipboard holds: $(od -c "$XDG_RUNTIME_DIR/kov45l/clipboard")"

# An A on line 6 says where they go.
keys Enter
wait_until '[ "$(cursor)" != "$command_field" ]' 5 "the cursor to leave the command field"
for n in 1 2 3 4 5 6; do
  keys Down
  wait_for "Line $n  Col -" 5
done
keys -l "a"
command "paste"
wait_until 'screen | grep -A1 "^000006 line 6" | grep -q "^000007 line 1"' 5 "the lines pasted after line 6"

# A Ctrl drag from column 1 of line 1 to column 5 of line 3 selects columns 1
# to 4 of lines 1 and 2; CUT takes them out. (Line 1 is on screen row 5; the
# text begins in column 8.)
command "top"
wait_until 'screen | sed -n 4p | grep -q "Top of File"' 5 "the top of the file on the first row"
mouse 16 8 5 M
mouse 48 12 7 M
mouse 16 12 7 m
command "cut"
wait_for "000001  1" 5
wait_for "000002  2" 5
# Pasted as a rectangle at column 1 of line 4 (labelled .X) and the next one.
keys Home
wait_for "Line -  Col -" 5
keys Enter
wait_until '[ "$(cursor)" != "$command_field" ]' 5 "the cursor to leave the command field"
for n in 1 2 3 4; do
  keys Down
  wait_for "Line $n  Col -" 5
done
keys -l ".x"
command "colspaste 1 .x"
wait_for ".X     lineline 4" 5
wait_for "000005 lineline 5" 5
command "save"
expected=$(printf ' 1\n 2\nline 3\nlineline 4\nlineline 5\nline 6\nline 1\nline 2\nline 3\n')
wait_until '[ "$(cat "$work/one.txt")" = "$expected" ]' 5 "the file to be saved" || fail "the file holds: $(cat "$work/one.txt")"
[ "$(od -An -c "$work/one.txt" | tr -d ' \n')" = "$(printf '%s\n' "$expected" | od -An -c | tr -d ' \n')" ] ||
  fail "the file's bytes: $(od -c "$work/one.txt")"

# Line 6 copied here is pasted in a second session.
command "select wholeline 6 1 6 1;copy"
wait_until '[ "$(cat "$XDG_RUNTIME_DIR/kov45l/clipboard")" = "$(printf "line 6\r")" ]' 5 "line 6 on the clipboard"
printf 'first\nlast\n' > "$work/two.txt"
tmux -S "$sock" new-session -d -s second -x 100 -y 30 -e KOVLE45="$KOVLE45" -e XDG_STATE_HOME="$XDG_STATE_HOME" \
  -e XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
  "TERM=$term; export TERM; sh -c '\"$prog\" \"$work/two.txt\"; echo EXIT=\$? > \"$work/status2\"; sleep 30'"
target="=second:"
wait_for "*** Top of File ***" 10
command_field=$(cursor)
keys Enter
wait_until '[ "$(cursor)" != "$command_field" ]' 5 "the cursor to leave the command field"
keys Down
wait_for "Line 1  Col -" 5
keys -l "a"
command "paste"
wait_for "000002 line 6" 5
command "save"
wait_until '[ "$(cat "$work/two.txt")" = "$(printf "first\nline 6\nlast")" ]' 5 "the second file to be saved" ||
  fail "the second file holds: $(cat "$work/two.txt")"

# Both sessions end by File/Exit, before their files are removed.
for session in "=second:|status2" "$first|status"; do
  target=${session%%|*}
  keys M-f
  wait_for "Exit" 5
  keys x
  wait_until '[ -s "$work/${session#*|}" ]' 10 "the program to end" || fail "the program did not end"
  grep -qx "EXIT=0" "$work/${session#*|}" || fail "exit status: $(cat "$work/${session#*|}")"
done
echo "ok"
