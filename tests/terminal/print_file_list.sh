#!/usr/bin/env bash
# P in a file list in a real terminal (tmux): the first print asks for the
# printer set-up, where the printer the spooler lists is chosen; the file of
# the row is printed through the spooler (a stand-in lp on PATH keeps the
# document), two pages of its records, and the row is marked printed.
source "$(dirname "$0")/terminal.bash" "$1"

mkdir -p "$work/fixture" "$work/bin"
for i in $(seq 1 120); do printf 'record %03d of the listed file\n' "$i"; done > "$work/fixture/notes.txt"
cat > "$work/bin/lpstat" <<'END'
#!/bin/sh
echo office
END
cat > "$work/bin/lp" <<END
#!/bin/sh
printf '%s\n' "\$@" > "$work/lp.args"
for f; do :; done
cp "\$f" "$work/got.pdf"
END
chmod +x "$work/bin/lpstat" "$work/bin/lp"
export PATH="$work/bin:$PATH"
keys() { tmux -S "$sock" send-keys "$@"; }

start_program "$work/fixture"
wait_for "1 files,  3,600 bytes" 10
# The line-command field of the first row, P, Enter.
keys Tab
keys -l "p"
keys Enter
wait_for "Printer Setup" 10
wait_for "office" 5
keys Down
keys Enter
wait_until '[ -s "$work/got.pdf" ]' 10 "the spooler to get the document" || fail "nothing was printed"
head -2 "$work/lp.args" | tr '\n' ' ' | grep -qx -- "-d office " || fail "lp arguments: $(cat "$work/lp.args")"
pdftotext -layout "$work/got.pdf" "$work/got.txt" || fail "pdftotext cannot read the document"
pages=$(tr -cd '\f' < "$work/got.txt" | wc -c)
[ "$pages" -eq 2 ] || fail "not two pages: $pages"
grep -q "^ *record 001 of the listed file$" "$work/got.txt" || fail "the first record is missing"
grep -q "^ *record 120 of the listed file$" "$work/got.txt" || fail "the last record is missing"
grep -qF "$work/fixture/notes.txt" "$work/got.txt" || fail "the header has no path"
wait_for "Printed" 10

exit_by_menu
echo "ok"
