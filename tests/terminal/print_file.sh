#!/usr/bin/env bash
# PRINT in a real terminal (tmux): the first PRINT asks for the printer set-up,
# where the PDF file is named; the 200-line file then prints to that file in
# the delivered DEFAULT style, three pages, each with its page number.
source "$(dirname "$0")/terminal.bash" "$1"

for i in $(seq 1 200); do printf 'record %03d of the print test\n' "$i"; done > "$work/long.txt"
start_program "$work/long.txt"
keys() { tmux -S "$sock" send-keys "$@"; }

wait_for "*** Top of File ***" 10
keys -l "print"
keys Enter
wait_for "Printer Setup" 10
wait_for "Print to file" 5
# From the list to the file field: name the document, then OK.
keys Tab
keys -l "$work/out.pdf"
keys Enter
wait_until '[ -s "$work/out.pdf" ]' 10 "the PDF file to be written" || fail "no PDF file"
pdf="$work/out.pdf"
grep -q '^%PDF-1.4' "$pdf" || fail "not a PDF document"
grep -q '/Count 3 >>' "$pdf" || fail "not three pages: $(grep -a '/Count' "$pdf")"
grep -q "(record 001 of the print test) Tj" "$pdf" || fail "the first record is missing"
grep -q "(record 200 of the print test) Tj" "$pdf" || fail "the last record is missing"
grep -q "(${work}/long.txt) Tj" "$pdf" || fail "the header has no path"
for p in 1 2 3; do grep -q "(Page $p) Tj" "$pdf" || fail "no footer Page $p"; done

exit_by_menu
echo "ok"
