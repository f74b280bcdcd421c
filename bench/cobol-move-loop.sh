#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# COBOL's editing against GnuCOBOL's own MOVE, in one run under hyperfine:
# a COBOL program (cobc -O2) that moves eight values in turn into a
# ZZZ,ZZ9.99 item N times, the same program with the MOVE left out (its
# loop alone), and cobol_bench --loop N, which edits the same values under
# the same picture N times. Prints the three times and the ratios of ours to
# GnuCOBOL's loop with the MOVE, and to the MOVE alone (with less without),
# in real time (medians) and in CPU time (user and system, means): on a
# shared machine a process often waits for a core, which CPU time leaves out.
#   bench/cobol-move-loop.sh [BUILD_DIR] [N]
set -euo pipefail
source "$(dirname "$0")/cobol-common.sh"
setup cobol-move-loop.sh 20000000 cobc hyperfine -- "$@"
compile "$work/move" "$n" "MOVE V(J) TO E"
compile "$work/empty" "$n" CONTINUE
hyperfine -N --warmup 1 --runs 5 --export-json "$work/times.json" \
  -n gnucobol-move "$work/move" -n gnucobol-loop "$work/empty" -n ours "$bench --loop $n"
python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for clock, time in (("real", lambda r: r["median"]), ("CPU", lambda r: r["user"] + r["system"])):
    t = {r["command"]: time(r) for r in results}
    move, loop, ours = t["gnucobol-move"], t["gnucobol-loop"], t["ours"]
    print(f"{clock} time: ours over GnuCOBOL's loop with the MOVE {ours / move:.2f}x; "
          f"over its MOVE alone (loop with less loop without) {ours / (move - loop):.2f}x; goal 0.5x")
PY
