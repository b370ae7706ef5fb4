#!/usr/bin/env bash
# The delivered templates compile: the C ones with gcc, the COBOL ones with
# GnuCOBOL's cobc, each as a user would insert them (the cursor mark taken
# out; COBOL at column 8, in area A).
#   compile.sh <templates directory>
set -euo pipefail
templates="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unmark() { sed 's/%cursor%//' "$1"; }

# C: a function above a main program.
{ unmark "$templates/C/FUNC.tpl"; echo; unmark "$templates/C/MAIN.tpl"; } > "$work/prog.c"
gcc -std=c11 -fsyntax-only -Wall -Wextra -Wno-unused-function -Werror "$work/prog.c"

# COBOL: the program skeleton with a paragraph inserted at its end, all at column 8.
command -v cobc >/dev/null || { echo "cobc (GnuCOBOL, package gnucobol3) is needed" >&2; exit 1; }
{ unmark "$templates/COBOL/PROGRAM.tpl"; unmark "$templates/COBOL/PARA.tpl"; } | sed 's/^/       /' > "$work/prog.cbl"
cobc -fsyntax-only "$work/prog.cbl"
echo "templates compile"
