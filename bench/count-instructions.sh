#!/usr/bin/env bash
# Counts the instructions of one call of each benchmark under callgrind (this
# machine has no hardware counters), and prints them beside the floor's.
# Usage: bench/count-instructions.sh [path to numedit_bench]
set -euo pipefail
bench=${1:-build/bench/bench/numedit_bench}
iterations=20000
cases=12
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # instructions per case of benchmark $1
  valgrind --tool=callgrind --callgrind-out-file="$work/$1" --toggle-collect="*::$1(*" \
    "$bench" --benchmark_filter="^$1(/|\$)" --benchmark_repetitions=1 \
    --fixed_iterations=$iterations >/dev/null 2>&1
  callgrind_annotate "$work/$1" | awk -v n=$((iterations * cases)) \
    '/PROGRAM TOTALS/ { gsub(",", "", $1); printf "%.1f\n", $1 / n }'
}

floor=$(count BM_Floor)
printf '%-17s %8s instructions a case\n' floor "$floor"
for name in NumEditStr Edit EditTo NumEditStrStatus EditStatus EditToStatus; do
  n=$(count "BM_$name")
  printf '%-17s %8s instructions a case, %.2fx the floor\n' "$name" "$n" "$(echo "$n / $floor" | bc -l)"
done
