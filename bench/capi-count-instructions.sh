#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the instructions of one case of each of capi_bench's benchmarks
# under callgrind (this machine has no hardware counters), and prints each
# entry's count over the count of the C++ entry it wraps; then the batches'
# instructions a value (capi_bench's kBatch values a batch), the pattern's
# over one call of rvnumedit_pattern_edit.
# Usage: bench/capi-count-instructions.sh [path to capi_bench]
set -euo pipefail
bench=${1:-build/bench/bench/capi_bench}
source "$(dirname "$0")/instructions.sh"

for pair in CPatternEdit:EditTo CPatternEditUtf8:CPatternEdit Utf8Edit:EditStatus NumEditStrUtf8:NumEditStrStatus \
  Utf8Edit:Edit NumEditStrUtf8:NumEditStr; do
  name=${pair%:*} over=${pair#*:}
  n=$(count "BM_$name") base=$(count "BM_$over")
  printf '%-15s %6s instructions a case, %-16s %6s: %.2fx\n' "$name" "$n" "$over" "$base" \
    "$(echo "$n / $base" | bc -l)"
done

batch=16
for pair in CPatternEditMany:CPatternEdit CPatternEditManyUtf8:CPatternEditUtf8; do
  name=${pair%:*} over=${pair#*:}
  n=$(echo "$(count "BM_$name") / $batch" | bc -l) base=$(count "BM_$over")
  printf '%-24s %6.1f instructions a value, %-16s %6s: %.2fx\n' "$name" "$n" "$over" "$base" \
    "$(echo "$n / $base" | bc -l)"
done
# One batch an iteration: count's figure is a twelfth of the batch.
for name in CCobolEditMany CCobolRecordsEditMany; do
  printf '%-24s %6.1f instructions a value\n' "$name" \
    "$(echo "$(count "BM_$name") * $cases / $batch" | bc -l)"
done
