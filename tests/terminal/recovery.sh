#!/usr/bin/env bash
# Unsaved edits outlive a SIGTERM and a terminal that goes away: each time the
# modified text is written to a recovery file in the user's state directory,
# the file itself is left as it was, and the next start names the copies.
source "$(dirname "$0")/terminal.bash" "$1"

state="$work/state"
recover="$state/kov45l/recover"
printf 'one\ntwo\n' > "$work/f.txt"

start() {
  tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" \
    -e XDG_STATE_HOME="$state" "TERM=$term; export TERM; sh -c '\"$prog\" \"$work/f.txt\"; sleep 30'"
}
# Puts an X at the end of line 1 and waits until the line holds it.
edit() {
  tmux -S "$sock" send-keys Enter Down End End X Enter
  wait_for "oneX" 10
}
# Waits until n recovery copies hold the edited text.
wait_copies() {  # n
  for _ in $(seq 1 100); do
    [ "$(grep -lx 'oneX' "$recover"/* 2>/dev/null | wc -l)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "no recovery copy $1: $(ls -l "$recover" 2>&1)"
}

start
wait_for "*** Top of File ***" 10
edit
kill -TERM "$(pgrep -P "$(tmux -S "$sock" display -p '#{pane_pid}')")"
wait_copies 1
[ "$(cat "$work/f.txt")" = "$(printf 'one\ntwo')" ] || fail "the file itself changed: $(cat "$work/f.txt")"
copy=$(grep -lx 'oneX' "$recover"/*)
[ "$(stat -c %a "$copy")" = 600 ] || fail "the copy's mode is $(stat -c %a "$copy")"

stop_server
start
wait_for "Changes that were not saved" 10
wait_for "$(basename "$copy")" 5
tmux -S "$sock" send-keys Enter
wait_for "*** Top of File ***" 10
edit
# A closing terminal brings two hang-ups at once: the program asks to close
# (its save question), and keeps asking until the terminal is really gone.
pid=$(pgrep -P "$(tmux -S "$sock" display -p '#{pane_pid}')")
kill -HUP "$pid"
kill -HUP "$pid"
wait_for "modified, save changes?" 10
tmux -S "$sock" kill-server
wait_copies 2
echo "ok"
