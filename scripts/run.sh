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
# The editor works on a copy of the sample in build/, made on the first run, so exports and
# new projects never change the files the repository ships. The copy is the current folder,
# so the editor finds its VarnEd.ini there. Delete build/sample to start again from scratch.
if [ ! -d build/sample ]; then
  cp -r sample build/sample
fi
cd build/sample
# Without arguments the sample's modder project opens at once.
if [ $# -eq 0 ]; then set -- projects/demo.vep; fi
exec "$root/build/release/app/varned" "$@"
