#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30), one after the
# other, on a corpus seeded from sample/ and from the fixed findings in fuzz/regressions/.
# Exits non-zero when any target finds a crash, a hang (over 1 s for one input), a leak
# or an out-of-memory. New inputs found stay in build/fuzz/corpus/ for the next run.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Every run first replays the seeds and the fixed findings of fuzz/regressions/ once each;
# a failure there always counts. FUZZ_EXPLORE_FATAL=0 makes a new finding of the timed
# search a warning instead (the test script uses it, so that a fresh random finding is
# reported and kept without failing work that did not cause it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-30}
shift || true

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVARN_FUZZ=ON >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(settings project gamefile structure data0 data1 data3 lore entry stringsfile glnames
           articles template document)
fi
cmake --build build/fuzz -j 2 --target "${targets[@]/%/_fuzz}"

# The sample files each target starts from (a target that reads no file of the sample
# starts from its own seeds in fuzz/seeds/).
seeds() {
  case "$1" in
    settings) echo VarnEd.ini ;;
    project) echo projects/*.vep ;;
    gamefile) echo game/gamefile.txt game/DEMO_gamefile.txt ;;
    structure) echo structures/*.str ;;
    data0) echo game/chronicle.txt game/ambience.txt ;;
    data1) echo game/units.txt game/DEMO_units.txt game/raiders*.txt ;;
    data3) echo game/terrain.txt ;;
    lore | entry) echo game/lore.txt game/DEMO_lore.txt game/DEMO_units.txt ;;
    stringsfile) echo game/textdb.txt game/DEMO_textdb.txt ;;
    glnames) echo game/gl_str.txt game/DEMO_gl_str.txt ;;
    articles) echo game/library.txt game/DEMO_library.txt ;;
    template) echo templates/*.glt ;;
  esac
}

failed=()
explored=()
for target in "${targets[@]}"; do
  # Absolute paths: the targets work inside their own copy of the sample.
  corpus=$root/build/fuzz/corpus/$target
  findings=$root/build/fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  sampleSeeds=$(cd sample && echo $(seeds "$target"))
  if [ -n "$sampleSeeds" ]; then (cd sample && cp $sampleSeeds "$corpus/"); fi
  if [ -d "fuzz/seeds/$target" ]; then cp fuzz/seeds/"$target"/* "$corpus/"; fi
  if [ -d "fuzz/regressions/$target" ]; then cp fuzz/regressions/"$target"/* "$corpus/" 2>/dev/null || true; fi
  echo "== $target: replaying $(ls "$corpus" | wc -l) kept inputs"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$root/build/fuzz/fuzz/${target}_fuzz" "$corpus" -runs=0 -timeout=1 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" >"build/fuzz/$target.replay.log" 2>&1; then
    failed+=("$target")
    tail -40 "build/fuzz/$target.replay.log"
    continue
  fi
  echo "== $target: $seconds s"
  # A program of operations has no words worth a dictionary.
  dict=
  if [ -f "fuzz/dict/$target.dict" ]; then dict=-dict=$root/fuzz/dict/$target.dict; fi
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$root/build/fuzz/fuzz/${target}_fuzz" "$corpus" $dict \
      -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$findings/" -print_final_stats=1 \
      >"build/fuzz/$target.log" 2>&1; then
    if [ "${FUZZ_EXPLORE_FATAL:-1}" = 0 ]; then
      explored+=("$target")
    else
      failed+=("$target")
    fi
    tail -40 "build/fuzz/$target.log"
  fi
  grep -E "stat::number_of_executed_units" "build/fuzz/$target.log" | sed "s/^/  /" || true
done

if [ ${#explored[@]} -ne 0 ]; then
  echo "WARNING: the timed search found new problems in: ${explored[*]} (inputs in build/fuzz/findings/)"
fi
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]} (inputs in build/fuzz/findings/)"
  exit 1
fi
echo "Fuzzing found nothing."
