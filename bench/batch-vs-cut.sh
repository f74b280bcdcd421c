#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times numedit --batch (with --raw, and in UTF-8) against cut -f2 on the same
# million-line file, as whole commands under hyperfine, and prints each
# mode's ratios: of the wall medians, of the wall means, and of the processor
# time (user + system; less moved by other load on a shared machine).
# RUNS sets the runs of each command (default 21).
# Build first: cmake --preset bench && cmake --build --preset bench --target numedit
# Usage: bench/batch-vs-cut.sh [path to numedit] [lines]
set -euo pipefail
numedit=${1:-build/bench/cli/numedit}
lines=${2:-1000000}
runs=${RUNS:-21}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v hyperfine >/dev/null || { echo "batch-vs-cut: hyperfine is missing (scripts/setup.sh test installs it)" >&2; exit 1; }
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
def cpu(r):
    return r["user"] + r["system"]
print(f"{numedit['command']}: wall mean {numedit['mean']:.4f} s (sd {numedit['stddev']:.4f}), "
      f"median {numedit['median']:.4f} s, cpu {cpu(numedit):.4f} s; cut -f2: wall mean {cut['mean']:.4f} s "
      f"(sd {cut['stddev']:.4f}), median {cut['median']:.4f} s, cpu {cpu(cut):.4f} s; "
      f"ratio of wall medians {numedit['median'] / cut['median']:.2f}x, of wall means "
      f"{numedit['mean'] / cut['mean']:.2f}x, of cpu (user+system) {cpu(numedit) / cpu(cut):.2f}x")
PY
done
