#!/usr/bin/env bash
# A crash or an abort leaves the terminal as it was: after SIGSEGV, SIGBUS,
# SIGABRT or SIGFPE the shell that started the program reads its lines again
# with echo and line editing, and the program ended by that signal.
source "$(dirname "$0")/terminal.bash" "$1"

printf 'x\n' > "$work/f.txt"

# The words of `stty -a` as lines, for exact matches ("icanon", not "-icanon").
modes() { tr ' ;' '\n\n' < "$work/stty"; }

for sig in SEGV BUS ABRT FPE; do
  stop_server
  rm -f "$work/stty" "$work/status"
  tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" -e XDG_STATE_HOME="$XDG_STATE_HOME" \
    "TERM=$term; export TERM; sh -c 'ulimit -c 0; \"$prog\" \"$work/f.txt\"; echo \$? > \"$work/status\"; stty -a > \"$work/stty.part\"; mv \"$work/stty.part\" \"$work/stty\"; sleep 30'"
  wait_for "*** Top of File ***" 10
  pid=$(pgrep -P "$(tmux -S "$sock" display -p '#{pane_pid}')")
  [ -n "$pid" ] || fail "SIG$sig: the program's process was not found"
  kill -s "$sig" "$pid"
  for _ in $(seq 1 600); do [ -f "$work/stty" ] && break; sleep 0.1; done
  [ -f "$work/stty" ] || fail "SIG$sig: the shell did not go on after the program"
  modes | grep -qx icanon || fail "SIG$sig left the terminal without line editing: $(cat "$work/stty")"
  modes | grep -qx echo || fail "SIG$sig left the terminal without echo: $(cat "$work/stty")"
  # Ended by the signal (128 + its number), or by the sanitizer that took it after us.
  status=$(cat "$work/status")
  [ "$status" -ne 0 ] || fail "SIG$sig: the program ended with status 0"
done
echo "ok"
