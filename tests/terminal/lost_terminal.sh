#!/usr/bin/env bash
# A terminal that goes away while a macro loops, with no hang-up signal to say
# so: the program runs in a session of its own, so the terminal is not its
# controlling one. It notices the terminal gone at its next look, ends the
# macro and itself, and the modified text is in a recovery copy, byte for byte.
source "$(dirname "$0")/terminal.bash" "$1"

recover="$XDG_STATE_HOME/kov45l/recover"
mkdir -p "$KOVLE45/user"
echo 'void main(void) { int i; i = 0; while (1) { i = i + 1; } }' > "$KOVLE45/user/LOOP.C"
printf 'one\ntwo\n' > "$work/f.txt"

tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" -e XDG_STATE_HOME="$XDG_STATE_HOME" \
  "TERM=$term; export TERM; exec setsid -w \"$prog\" \"$work/f.txt\""
keys() { tmux -S "$sock" send-keys "$@"; }
wait_for "*** Top of File ***" 10
pid=$(pgrep -P "$(tmux -S "$sock" display -p '#{pane_pid}')")
# A program that runs on after the test is not left spinning.
trap 'kill -KILL "$pid" 2>/dev/null || true; cleanup' EXIT
[ "$(ps -o sid= -p "$pid" | tr -d ' ')" = "$pid" ] || fail "the program is not in a session of its own"
keys Enter Down End End X Enter
wait_for "oneX" 10
keys Home
keys -l "loop"
wait_for "Command loop" 5
# The macro runs once the program has spent a second of processor time more.
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu)
keys Enter
wait_until '[ "$(cpu)" -gt $((before + 100)) ]' 20 "the macro to loop"

tmux -S "$sock" kill-server
wait_until '! kill -0 "$pid" 2>/dev/null' 20 "the program to end" || fail "the program runs on"
wait_until '[ -n "$(grep -lx oneX "$recover"/* 2>/dev/null)" ]' 5 "a recovery copy" || fail "no recovery copy"
copy=$(grep -lx oneX "$recover"/*)
[ "$(od -c < "$copy")" = "$(printf 'oneX\ntwo\n' | od -c)" ] || fail "the copy holds: $(od -c < "$copy")"
[ "$(cat "$work/f.txt")" = "$(printf 'one\ntwo')" ] || fail "the file itself changed"
echo "ok"
