#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: once in a normal build
# (whose Debian package is then built, installed and run, and whose windows make the
# guide's pictures) and once with AddressSanitizer and UndefinedBehaviorSanitizer. Then runs
# every fuzz target
# for about 30 seconds (FUZZ_SECONDS to change it, 0 to skip): a kept input that breaks a
# reader again fails the run; a new finding of the timed search is printed and kept.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARN_BUILD_BENCH=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
# The guide's pictures are made again from the windows (into the build folder, so the
# committed ones stay as they are): a window that no longer opens fails the run.
bash scripts/screenshots.sh build/release/screenshots
# The Debian package of that build, installed and run as a user would.
bash scripts/check-package.sh build/release

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARN_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if [ "${FUZZ_SECONDS:-30}" != 0 ]; then
  FUZZ_EXPLORE_FATAL=0 bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
fi

echo "All tests passed."
