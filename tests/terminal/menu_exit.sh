#!/usr/bin/env bash
# Runs the built program in a real terminal (tmux): the menu bar shows, the
# File menu opens with the keyboard, File/Exit ends it with status 0 and the
# shell gets its screen back.
source "$(dirname "$0")/terminal.bash" "$1"

start_program

wait_for "File  Edit  Search  Utility  Options  Window  Help" 10
exit_by_menu
# The terminal is restored: the shell's own output shows, and the menu bar is
# gone from the screen.
wait_for "PROGRAM ENDED" 5
if screen | grep -qF "Utility  Options"; then fail "the screen was not restored"; fi
[ -f "$work/kov/profiles/kovle.prf" ] || fail "the profile was not written"
echo "ok"
