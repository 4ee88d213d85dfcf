#!/usr/bin/env bash
# Builds a release, generates the benchmark project (20,000 tree entries and 60,000 troops
# unless sizes are given) and times varned-cli check and export on it beside `wc -w` on the
# same two data files, as ratios of cpu time. Then runs the benchmark program.
#   scripts/bench.sh [TREE_ENTRIES [UNIT_ENTRIES]] [-- BENCHMARK_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tree=20000
units=60000
if [ $# -gt 0 ] && [ "$1" != "--" ]; then tree=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then units=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" = "--" ]; then shift; fi

bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARN_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j 2 --target varned-cli varn_generate varn_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/build/bench/bench/varn_generate" "$work" "$tree" "$units" >/dev/null
data=("$work/game/tree.txt" "$work/game/units.txt")
bytes=$(cat "${data[@]}" | wc -c)

# Prints the cpu seconds (user + system) and the peak memory in kB of a command.
measure() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    status=$?
    # check exits 1 when it finds problems; anything else is a failure of the run.
    if [ "$status" -ne 1 ]; then cat "$work/stderr" >&2; exit "$status"; fi
  }
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time"
}

cd "$work"
read -r wc_cpu wc_mem < <(measure wc -w "${data[@]}")
read -r check_cpu check_mem < <(measure "$root/build/bench/app/varned-cli" --ini VarnEd.ini check bench.vep)
read -r export_cpu export_mem < <(measure "$root/build/bench/app/varned-cli" --ini VarnEd.ini --yes export bench.vep)

echo
echo "Project: $tree tree entries, $units troops, $bytes bytes in the two data files"
awk -v wc="$wc_cpu" -v c="$check_cpu" -v e="$export_cpu" -v cm="$check_mem" -v em="$export_mem" \
    -v b="$bytes" 'BEGIN {
  floor = wc > 0.001 ? wc : 0.001
  printf "%-26s %9s %9s %12s %14s\n", "", "cpu s", "x wc -w", "peak MB", "x data size"
  printf "%-26s %9.3f %9s %12s %14s\n", "wc -w", wc, "1.0", "", ""
  printf "%-26s %9.3f %9.1f %12.1f %14.1f\n", "varned-cli check", c, c / floor, cm / 1024, cm * 1024 / b
  printf "%-26s %9.3f %9.1f %12.1f %14.1f\n", "varned-cli --yes export", e, e / floor, em / 1024, em * 1024 / b
}'
cd "$root"
echo
"$root/build/bench/bench/varn_bench" "$@"
