#!/usr/bin/env bash
# Shows a build's progress from what ninja prints with NINJA_STATUS='[%f/%t] ':
# the counter on one line rewritten in place on a terminal (a line for each
# job elsewhere), and every other line (a failed job's command and its
# errors) as it comes. Writes to its standard error.
#   NINJA_STATUS='[%f/%t] ' ninja ... 2>&1 | build_progress.sh
set -uo pipefail
tty=0
[ -t 2 ] && tty=1
shown=0
while IFS= read -r line; do
  if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
    text="Building: ${BASH_REMATCH[1]} of ${BASH_REMATCH[2]}"
    if [ $tty -eq 1 ]; then
      printf '\r\033[K%s' "$text" >&2
      shown=1
    else
      printf '%s\n' "$text" >&2
    fi
  elif [[ $line == "ninja: Entering directory"* || $line == "ninja: no work to do." ]]; then
    continue
  else
    if [ $shown -eq 1 ]; then
      printf '\r\033[K' >&2
      shown=0
    fi
    printf '%s\n' "$line" >&2
  fi
done
[ $shown -eq 1 ] && printf '\r\033[K' >&2
exit 0
