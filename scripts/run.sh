#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it on the bundled sample game.
# Without a display it says so and checks the sample's modder project on the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build build/release -j "$jobs" --target varned-cli
  echo
  echo "No display is available (DISPLAY and WAYLAND_DISPLAY are empty), so the editor's"
  echo "window cannot open here. Checking the sample's modder project instead:"
  echo "  varned-cli check projects/demo.vep   (in sample/)"
  echo
  cd sample
  exec "$root/build/release/app/varned-cli" check projects/demo.vep
fi

cmake --build build/release -j "$jobs" --target varned
# The sample folder is the current folder, so the editor finds its VarnEd.ini there.
cd sample
exec "$root/build/release/app/varned" "$@"
