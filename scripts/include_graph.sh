#!/usr/bin/env bash
# Reads the program's own includes and prints what the layer check does not
# see: the arrows inside the editor and the document.
#   include_graph.sh [SOURCE_DIR]
# 1. Back edges out of document/: includes of editor/ and above, or of the
#    window layer's windows, frames, menus and message boxes.
# 2. The files of the document's concerns (the line model, its store and
#    index, UNDO, the load and the save, colouring, file profiles), wherever
#    they live, that include a header of editor/ outside those concerns, of a
#    library above the editor, or of windows, frames, menus and boxes.
# 3. The largest loop of editor/ and document/ files that include each other
#    (a header and its source count as one file).
set -euo pipefail
cd "${1:-.}"

edges() {  # "from to" per include of a program header, by file stem
  grep -rHoE '#include "[a-z]+/[a-z0-9_]+\.h"' editor document 2>/dev/null |
    sed -E 's|^([a-z]+/[a-z0-9_]+)\.(h\|cpp):#include "([a-z]+/[a-z0-9_]+)\.h"|\1 \3|' |
    awk '$1 != $2' | sort -u
}

echo "== back edges out of document/"
back=$(grep -rnE '#include "((editor|dialogs|filelist|macro|app)/|platform/(window|dialog|menu|msgbox|controls|termwindows|toolbar|scrollbar|listbox|combobox|editfield|canvas)\.h|core/(frames|mainwnd|message|title)\.h)' document 2>/dev/null || true)
[ -n "$back" ] && echo "$back"
echo "count: $(printf '%s' "$back" | grep -c . || true)"

echo "== document concerns that include editor/ files outside them, or windows, frames and boxes"
concern='(line|linestore|lineindex|undo|fileload|filesave|clr|clrfile|colorize|colorizeline|fileprofile|document)'
lower=$(edges | grep -E "^(editor|document)/$concern " |
  grep -E " ((editor|dialogs|filelist|macro|app)/|platform/(window|msgbox|dialog|menu)\$|core/(frames|message|mainmenu)\$)" |
  grep -vE " (editor|document)/$concern\$" || true)
[ -n "$lower" ] && echo "$lower" | awk '{a[$1] = a[$1] " " $2} END {for (f in a) print f ":" a[f]}' | sort
echo "files: $(printf '%s' "$lower" | awk 'NF {print $1}' | sort -u | grep -c . || true)," \
  "arrows: $(printf '%s' "$lower" | grep -c . || true)"

echo "== largest include loop in editor/ and document/"
edges | python3 -c '
import sys
from collections import defaultdict
g = defaultdict(set)
for line in sys.stdin:
    a, b = line.split()
    if b.split("/")[0] in ("editor", "document"):
        g[a].add(b)
        g[b]
index, low, stack, on, comps, n = {}, {}, [], set(), [], [0]
sys.setrecursionlimit(10000)
def visit(v):
    index[v] = low[v] = n[0]; n[0] += 1; stack.append(v); on.add(v)
    for w in g[v]:
        if w not in index:
            visit(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        c = []
        while True:
            w = stack.pop(); on.discard(w); c.append(w)
            if w == v: break
        comps.append(c)
for v in list(g):
    if v not in index: visit(v)
big = max(comps, key=len)
print("files:", len(big))
print(" ".join(sorted(big)))
'
