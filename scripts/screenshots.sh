#!/usr/bin/env bash
# Makes the guide's pictures: opens the sample project's windows off screen and grabs each
# one into docs/images/ (or the folder given as the first argument). Builds what it needs in
# build/release first. Any window that fails to open fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-docs/images}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [ ! -f build/release/CMakeCache.txt ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build/release --target varned_screenshots -j "$(nproc 2>/dev/null || echo 2)"

QT_QPA_PLATFORM=offscreen VARN_SCREENSHOTS="$out" build/release/tests/varned_screenshots

missing=0
for picture in start-page project-window entry-editor changed-from-game tree-graph table mass-modify \
               great-library problems find-in-project compare-with-game review-changes; do
  if [ ! -s "$out/$picture.png" ]; then
    echo "screenshots: $out/$picture.png was not made" >&2
    missing=1
  fi
done
exit "$missing"
