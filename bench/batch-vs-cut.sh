#!/usr/bin/env bash
# Times numedit --batch against cut -f2 on the same million-line file, as
# whole commands under hyperfine, and prints each mode's ratio of means.
# Build first: cmake --preset bench && cmake --build --preset bench --target numedit
# Usage: bench/batch-vs-cut.sh [path to numedit] [lines]
set -euo pipefail
numedit=${1:-build/bench/cli/numedit}
lines=${2:-1000000}
runs=${RUNS:-21}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v hyperfine >/dev/null || { echo "batch-vs-cut: hyperfine is missing (scripts/setup.sh installs it)" >&2; exit 1; }
[[ -x $numedit ]] || { echo "batch-vs-cut: no program at $numedit" >&2; exit 1; }
/usr/bin/python3 "$here/tools/make-batch-sample.py" "$lines" >"$work/sample.tsv"
printf 'sample: %s lines, %s bytes\n' "$lines" "$(stat -c %s "$work/sample.tsv")"

for mode in "--raw --batch" "--batch"; do
  hyperfine --warmup 3 --runs "$runs" --style basic --export-json "$work/times.json" \
    --command-name cut "cut -f2 $work/sample.tsv" \
    --command-name "numedit $mode" "$numedit $mode $work/sample.tsv" >&2
  /usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
cut, numedit = results
print(f"{numedit['command']}: mean {numedit['mean']:.4f} s (sd {numedit['stddev']:.4f}), "
      f"median {numedit['median']:.4f} s; cut -f2: mean {cut['mean']:.4f} s (sd {cut['stddev']:.4f}), "
      f"median {cut['median']:.4f} s; ratio of means {numedit['mean'] / cut['mean']:.2f}x, "
      f"of medians {numedit['median'] / cut['median']:.2f}x")
PY
done
