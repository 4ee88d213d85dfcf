#!/usr/bin/env bash
# Builds a release, generates the benchmark project (20,000 tree entries and 60,000 troops
# unless sizes are given) and times varned-cli check and export on it beside `wc -w` on the
# same two data files, as ratios of cpu time (medians of five rounds; BENCH_ROUNDS sets how
# many). Then runs the benchmark program.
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

# Prints the cpu seconds (user + system) and the peak memory in kB of a command. The cpu
# time comes from the shell's own count of its children, in milliseconds (/usr/bin/time
# rounds to hundredths, a quarter of `wc -w` here); the memory from /usr/bin/time.
measure() {
  local out status
  out=$(
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr"
    echo "status $?"
    times
  )
  status=$(sed -n 's/^status //p' <<<"$out")
  # check exits 1 when it finds problems; anything else is a failure of the run.
  if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then cat "$work/stderr" >&2; exit "$status"; fi
  # The last line of `times`: the children's user and system time, as 0m0.123s.
  tail -1 <<<"$out" | awk -v mem="$(tail -1 "$work/time")" '
    function seconds(t) { sub(/s$/, "", t); split(t, p, "m"); return p[1] * 60 + p[2] }
    { printf "%.3f %d\n", seconds($1) + seconds($2), mem }'
}

# A shared machine speeds up and slows down from one second to the next: the three commands
# take turns for a few rounds, each ratio is taken within its round, and each figure shown
# is the median over the rounds.
rounds=${BENCH_ROUNDS:-5}
cd "$work"
: >"$work/rounds"
for _ in $(seq "$rounds"); do
  {
    measure wc -w "${data[@]}"
    measure "$root/build/bench/app/varned-cli" --ini VarnEd.ini check bench.vep
    measure "$root/build/bench/app/varned-cli" --ini VarnEd.ini --yes export bench.vep
  } | paste -s -d ' ' >>"$work/rounds"
done

echo
echo "Project: $tree tree entries, $units troops, $bytes bytes in the two data files"
echo "(medians of $rounds rounds; the ratios are taken within each round)"
awk -v b="$bytes" '
  function median(values, count,   i, j, t) {
    for (i = 2; i <= count; i++) {
      for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
        t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
      }
    }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
  {
    floor = $1 > 0.001 ? $1 : 0.001
    wc[NR] = $1; c[NR] = $3; e[NR] = $5; cm[NR] = $4; em[NR] = $6
    cr[NR] = $3 / floor; er[NR] = $5 / floor
  }
  END {
    n = NR
    printf "%-26s %9s %9s %12s %14s\n", "", "cpu s", "x wc -w", "peak MB", "x data size"
    printf "%-26s %9.3f %9s %12s %14s\n", "wc -w", median(wc, n), "1.0", "", ""
    m = median(cm, n)
    printf "%-26s %9.3f %9.1f %12.1f %14.1f\n", "varned-cli check", median(c, n), median(cr, n),
           m / 1024, m * 1024 / b
    m = median(em, n)
    printf "%-26s %9.3f %9.1f %12.1f %14.1f\n", "varned-cli --yes export", median(e, n),
           median(er, n), m / 1024, m * 1024 / b
  }' "$work/rounds"
cd "$root"
echo
"$root/build/bench/bench/varn_bench" "$@"
