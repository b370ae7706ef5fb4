#!/usr/bin/env bash
# Fails when a library uses a symbol of a library above it, or when a folder
# includes a header of a folder above it. The libraries are given bottom first:
#   check_layers.sh SOURCE_DIR libkovplatform.a libkovcore.a ... libkovapp.a
# Each may use the libraries given before it only.
set -euo pipefail
src=$1
shift
libs=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

for i in "${!libs[@]}"; do
  nm --defined-only -g "${libs[$i]}" 2>/dev/null | awk 'NF == 3 && $2 != "U" {print $3}' | sort -u >"$work/def$i"
  nm --undefined-only -g "${libs[$i]}" 2>/dev/null | awk '{print $NF}' | sort -u >"$work/undef$i"
done
for i in "${!libs[@]}"; do
  for ((j = i + 1; j < ${#libs[@]}; j++)); do
    used=$(comm -12 "$work/undef$i" "$work/def$j" | c++filt | head -5)
    if [ -n "$used" ]; then
      echo "layer check: $(basename "${libs[$i]}") uses $(basename "${libs[$j]}"), which lies above it:" >&2
      echo "$used" | sed 's/^/  /' >&2
      status=1
    fi
  done
done

# Includes: the folders in layer order; each may include its own and those before it.
folders=(platform core document dialogs filelist macro editor app)
for i in "${!folders[@]}"; do
  above=$(IFS='|'; echo "${folders[*]:$((i + 1))}")
  [ -n "$above" ] || continue
  found=$(grep -rnE "#include \"($above)/" "$src/${folders[$i]}" || true)
  if [ -n "$found" ]; then
    echo "layer check: ${folders[$i]}/ includes a header of a folder above it:" >&2
    echo "$found" | sed 's/^/  /' >&2
    status=1
  fi
done
# The document knows nothing of the screen: no windows, frames, menus or boxes
# (what it tells the user goes up through the one function the editor gives it).
found=$(grep -rnE '#include "(platform/(window|dialog|menu|msgbox|controls|termwindows|toolbar|scrollbar|listbox|combobox|editfield|canvas)|core/(frames|mainwnd|message|title))\.h"' "$src/document" || true)
if [ -n "$found" ]; then
  echo "layer check: document/ includes the window layer's windows, frames, menus or boxes:" >&2
  echo "$found" | sed 's/^/  /' >&2
  status=1
fi
# The setup tools stand beside the program: they use platform alone, and
# nothing of the program uses them.
found=$(grep -rnE '#include "(core|document|dialogs|filelist|macro|editor|app)/' "$src/setup" || true)
found+=$(grep -rnE '#include "setup/' "$src"/{platform,core,document,dialogs,filelist,macro,editor,app} || true)
if [ -n "$found" ]; then
  echo "layer check: setup/ uses the program, or the program uses setup/:" >&2
  echo "$found" | sed 's/^/  /' >&2
  status=1
fi
exit $status
