#!/usr/bin/env bash
# Fails when a source file under src/ includes a folder above its own. Each folder may
# include itself and the folders of a lower rank; folders of the same rank are side by
# side and include none of each other.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=(
  # The core, standard C++ only.
  [textio]=0 [structure]=1 [entries]=2 [project]=3 [greatlibrary]=4
  # The command-line session, over the core.
  [cli]=5
  # The documents of the files and the commands that change them, with no window.
  [document]=5
  # The Qt user interface: shared widgets and the window host interface; the main window;
  # the window parts, side by side; and the module that registers every window part.
  [widgets]=6 [shell]=7 [projectwin]=8 [editor]=8 [massmodify]=8 [greatlibrarywin]=8 [toolwin]=8
  [treegraph]=8 [tablewin]=8
  [windows]=9
)

status=0
while IFS= read -r -d '' source; do
  folder=${source#src/}
  folder=${folder%%/*}
  own=${rank[$folder]:-}
  if [[ -z $own ]]; then
    echo "$source: the folder $folder has no rank in scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    included=${line#*\"}
    [[ $included == */* ]] || continue  # a header beside this file
    included=${included%%/*}
    [[ $included == "$folder" ]] && continue
    theirs=${rank[$included]:-}
    if [[ -z $theirs ]] || ((theirs >= own)); then
      echo "$source:$number: $folder must not include $included"
      status=1
    fi
  done < <(grep -n '^#include "' "$source" || true)
done < <(find src \( -name '*.h' -o -name '*.cpp' \) -print0)

# The core never includes Qt.
if grep -rln '^#include <Q' src/textio src/structure src/entries src/project src/greatlibrary src/cli; then
  echo "the files above are part of the core and must not include Qt"
  status=1
fi
exit $status
