# What the real-terminal tests share: sourced with the program's path as $1.
# Sets prog, work (a fresh directory, removed on exit), sock (the tmux server)
# and KOVLE45 (a copy of the installation tree the program may write in), and
# gives start_program, screen, cursor, wait_for, wait_cursor, wait_until, fail,
# click, row_of, column_of and exit_by_menu. Every wait is for something to appear,
# within a time limit; a test that checks that something is absent first waits
# for something that proves the program got that far.
set -euo pipefail
prog="$1"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
work=$(mktemp -d)
sock="$work/tmux.sock"
# The program may still be writing its files as the server goes (a hang-up
# makes it save its profile and recovery files): the directory goes once it is done.
cleanup() {
  tmux -S "$sock" kill-server 2>/dev/null || true
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$work" 2>/dev/null && return 0
    sleep 0.5
  done
  rm -rf "$work" || true
}
trap cleanup EXIT

tree="$(dirname "$(dirname "$prog")")"
mkdir -p "$work/kov"
cp -r "$tree/." "$work/kov/"
export KOVLE45="$work/kov"
# Recovery copies of a program ended by the test stay in the test's directory,
# never in the user's own state directory where every later start would name them.
export XDG_STATE_HOME="$work/state"

# The terminal the program is told it runs in: xterm-256color unless the test
# is run with KOV_TEST_TERM naming another (the mouse tests run under
# tmux-256color too). tmux gives a pane the TERM of its own default-terminal
# whatever new-session's environment says, so the pane's command sets it.
term="${KOV_TEST_TERM:-xterm-256color}"

# Starts the program in a 100x30 terminal, on the file when one is given; the
# session's command line writes its exit status to $work/status and then
# shows "PROGRAM ENDED" on the shell's screen.
start_program() {
  local file=""
  [ $# -gt 0 ] && file=" \"$1\""
  tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 -e KOVLE45="$KOVLE45" -e XDG_STATE_HOME="$XDG_STATE_HOME" \
    "TERM=$term; export TERM; sh -c '\"$prog\"$file; echo EXIT=\$? > \"$work/status\"; echo PROGRAM ENDED; sleep 30'"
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
# The cursor's place on the screen, 0-based: "column,row".
cursor() { tmux -S "$sock" display -p '#{cursor_x},#{cursor_y}'; }
wait_until() {  # command, seconds, what it waits for
  for _ in $(seq 1 $(( $2 * 20 ))); do
    if eval "$1"; then return 0; fi
    sleep 0.05
  done
  echo "timed out waiting for: $3"; screen; return 1
}
wait_for() {  # text, seconds
  local text="$1"
  wait_until 'screen | grep -qF -- "$text"' "$2" "$text"
}
wait_cursor() {  # column,row (0-based), seconds
  local want="$1"
  wait_until '[ "$(cursor)" = "$want" ]' "$2" "the cursor at $want" || { echo "it is at $(cursor)"; return 1; }
}
fail() { echo "$1"; screen; exit 1; }
# A click at a cell (column, row; 0-based) with the left button, or with the
# right one when the third argument is "right". The program asks for mouse
# reports in the SGR form (ESC [ < button ; column ; row, counted from 1, and
# M for the press, m for the release), so the press and the release are sent
# as those bytes: tmux passes them on as if the terminal had sent them.
click() {
  local button=0
  [ "${3:-left}" = right ] && button=2
  tmux -S "$sock" send-keys -l $'\e'"[<$button;$(( $1 + 1 ));$(( $2 + 1 ))M"
  tmux -S "$sock" send-keys -l $'\e'"[<$button;$(( $1 + 1 ));$(( $2 + 1 ))m"
}
# The first row (0-based) of the screen that holds a text; empty when none does.
row_of() {
  local n
  n=$(screen | grep -nF -- "$1" | head -1 | cut -d: -f1)
  [ -n "$n" ] && echo $(( n - 1 ))
}
# The column (0-based) where a text begins on a row of the screen; empty when it is not there.
column_of() {  # text, row (0-based)
  local LC_ALL=C.UTF-8 line pre  # counts characters, not bytes, left of the text
  line=$(screen | sed -n "$(( $2 + 1 ))p")
  case "$line" in *"$1"*) pre=${line%%"$1"*}; echo "${#pre}" ;; esac
}
# File/Exit from the menu bar; the program must end with status 0, which the
# session's command line wrote to $work/status.
exit_by_menu() {
  tmux -S "$sock" send-keys M-f
  wait_for "Exit" 5
  tmux -S "$sock" send-keys x
  wait_until '[ -s "$work/status" ]' 10 "the program to end" || fail "the program did not end"
  grep -qx "EXIT=0" "$work/status" || fail "exit status: $(cat "$work/status")"
}
