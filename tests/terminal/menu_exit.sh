#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux): the menu bar shows, the
# File menu opens with the keyboard, File/Exit ends it with status 0 and the
# shell gets its screen back.
source "$(dirname "$0")/terminal.bash" "$1"

start_program

wait_for "File  Edit  Search  Utility  Options  Window  Help" 10
exit_by_menu
# The terminal is restored: the menu bar is gone from the screen.
sleep 0.2
if tmux -S "$sock" capture-pane -p | grep -qF "Utility  Options"; then
  echo "the screen was not restored"; tmux -S "$sock" capture-pane -p; exit 1
fi
[ -f "$work/kov/profiles/kovle.prf" ] || { echo "the profile was not written"; exit 1; }
echo "ok"
