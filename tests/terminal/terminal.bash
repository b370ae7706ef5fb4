# What the real-terminal tests share: sourced with the program's path as $1.
# Sets prog, work (a fresh directory, removed on exit), sock (the tmux server)
# and KOVLE45 (a copy of the installation tree the program may write in), and
# gives start_program, screen, wait_for, fail and exit_by_menu.
set -euo pipefail
prog="$1"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
work=$(mktemp -d)
sock="$work/tmux.sock"
cleanup() { tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tree="$(dirname "$(dirname "$prog")")"
mkdir -p "$work/kov"
cp -r "$tree/." "$work/kov/"
export KOVLE45="$work/kov"

# Starts the program in a 100x30 terminal, on the file when one is given; the
# session's command line writes its exit status to $work/status.
start_program() {
  local file=""
  [ $# -gt 0 ] && file=" \"$1\""
  tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" -e TERM=xterm-256color \
    "sh -c '\"$prog\"$file; echo EXIT=\$? > \"$work/status\"; sleep 30'"
}
screen() { tmux -S "$sock" capture-pane -p; }
# Ends the tmux server and waits until its process is gone, so that the next
# session starts a new server instead of reaching the one that is going away.
stop_server() {
  local pid
  pid=$(tmux -S "$sock" display -p '#{pid}' 2>/dev/null) || pid=""
  tmux -S "$sock" kill-server 2>/dev/null || true
  if [ -n "$pid" ]; then
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$sock"
}
wait_for() {  # text, seconds
  for _ in $(seq 1 $(( $2 * 10 ))); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1"; screen; return 1
}
fail() { echo "$1"; screen; exit 1; }
# File/Exit from the menu bar; the program must end with status 0, which the
# session's command line wrote to $work/status.
exit_by_menu() {
  tmux -S "$sock" send-keys M-f
  wait_for "Exit" 5
  tmux -S "$sock" send-keys x
  for _ in $(seq 1 100); do [ -f "$work/status" ] && break; sleep 0.1; done
  [ -f "$work/status" ] || fail "the program did not end"
  grep -qx "EXIT=0" "$work/status" || fail "exit status: $(cat "$work/status")"
}
