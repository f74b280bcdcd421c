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
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
n=${2:-20000000}
bench=$build/bench/cobol_bench
[[ -x $bench ]] || { echo "cobol-move-loop.sh: no $bench; build the bench preset first" >&2; exit 2; }
for tool in cobc hyperfine; do
  command -v "$tool" >/dev/null || { echo "cobol-move-loop.sh: $tool not found" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

program() {  # $1: the statement in the loop
  cat <<COBOL
IDENTIFICATION DIVISION.
PROGRAM-ID. moveloop.
DATA DIVISION.
WORKING-STORAGE SECTION.
01 T.
   05 V PIC S9(6)V99 OCCURS 8.
01 E PIC ZZZ,ZZ9.99.
01 I PIC 9(9) COMP-5.
01 J PIC 9(4) COMP-5.
01 S PIC 9(9) COMP-5 VALUE 0.
PROCEDURE DIVISION.
    MOVE 1234.5 TO V(1)  MOVE -12.25 TO V(2)  MOVE 0 TO V(3)  MOVE 987654.32 TO V(4)
    MOVE 5 TO V(5)  MOVE -100000.01 TO V(6)  MOVE 42.42 TO V(7)  MOVE 7000.7 TO V(8)
    MOVE 1 TO J
    PERFORM VARYING I FROM 1 BY 1 UNTIL I > $n
        $1
        ADD 1 TO J
        IF J > 8 MOVE 1 TO J END-IF
    END-PERFORM
    DISPLAY E
    STOP RUN.
COBOL
}
program "MOVE V(J) TO E" >"$work/move.cob"
program "CONTINUE" >"$work/empty.cob"
cobc -x -free -O2 -o "$work/move" "$work/move.cob"
cobc -x -free -O2 -o "$work/empty" "$work/empty.cob"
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
