#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the instructions of one call of each benchmark under callgrind (this
# machine has no hardware counters), and prints them beside the floor's.
# Usage: bench/count-instructions.sh [path to numedit_bench]
set -euo pipefail
bench=${1:-build/bench/bench/numedit_bench}
source "$(dirname "$0")/instructions.sh"

floor=$(count BM_Floor)
printf '%-17s %8s instructions a case\n' floor "$floor"
for name in NumEditStr Edit EditTo NumEditStrStatus EditStatus EditToStatus; do
  n=$(count "BM_$name")
  printf '%-17s %8s instructions a case, %.2fx the floor\n' "$name" "$n" "$(echo "$n / $floor" | bc -l)"
done
