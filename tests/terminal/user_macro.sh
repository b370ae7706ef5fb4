#!/usr/bin/env bash
# A user macro in the user's macro directory, started by typing its name in
# the command field: it reads the line at the top of the edit area, writes it
# back in capitals through the service call and runs FIND; UNDO takes the
# change back.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$KOVLE45/user"
cat > "$KOVLE45/user/UPLINE.C" <<'MACRO'
void main(void)
{
   char *s;
   s = KOVSERVICE('QUERY', 'LINE_DATA');
   STRUPR(s);
   KOVSERVICE('SET', 'LINE_DATA', s);
   KOVSERVICE('CMD', 'FIND zeta');
}
MACRO
{ echo "alpha beta"; for i in $(seq 1 40); do echo "filler $i"; done; echo "last zeta"; } > "$work/m.txt"

start_program "$work/m.txt"
keys() { tmux -S "$sock" send-keys "$@"; }

wait_for "*** Top of File ***" 10
keys -l "down 1"
wait_for "Command down 1" 5
keys Enter
wait_until '! screen | grep -q "Top of File"' 5 "the first line to be on top"
keys -l "undo on"
wait_for "Command undo on" 5
keys Enter
wait_until '! screen | grep -q "Command undo on"' 5 "UNDO ON to run"
keys -l "upline"
wait_for "Command upline" 5
keys Enter
wait_for "Line 42  Col 6" 5
keys Home
wait_for "Line -  Col -" 5
keys -l "top"
wait_for "Command top" 5
keys Enter
wait_for "ALPHA BETA" 5
keys -l "undo"
wait_for "Command undo" 5
keys Enter
wait_for "alpha beta" 5
screen | grep -q "ALPHA BETA" && fail "UNDO left the change"
# Saved, the file holds what it held before.
cp "$work/m.txt" "$work/before.txt"
keys -l "save"
wait_for "Command save" 5
keys Enter
wait_until '! screen | grep -q "Command save"' 5 "SAVE to run"
cmp -s "$work/m.txt" "$work/before.txt" || fail "the file changed: $(head -2 "$work/m.txt")"

exit_by_menu
echo "ok"
