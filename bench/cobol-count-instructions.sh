#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions an edit under callgrind: cobol_bench --loop and the COBOL
# program of cobol-move-loop.sh (with the MOVE, and the loop alone), each
# run for N and 2N iterations, so that start-up cancels out of the
# difference. Prints instructions an iteration and ours over GnuCOBOL's MOVE.
#   bench/cobol-count-instructions.sh [BUILD_DIR] [N]
set -euo pipefail
source "$(dirname "$0")/cobol-common.sh"
setup cobol-count-instructions.sh 100000 cobc valgrind -- "$@"

count() {  # the program's instructions under callgrind
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>&1
  sed -n 's/^totals: //p' "$work/out"
}
# The COBOL program for `iterations` and a statement, under callgrind.
cobol() {
  compile "$work/p" "$1" "$2"
  count "$work/p"
}
per() { echo "scale=1; ($2 - $1) / $n" | bc; }
ours=$(per "$(count "$bench" --loop "$n")" "$(count "$bench" --loop $((2 * n)))")
move=$(per "$(cobol "$n" "MOVE V(J) TO E")" "$(cobol $((2 * n)) "MOVE V(J) TO E")")
loop=$(per "$(cobol "$n" CONTINUE)" "$(cobol $((2 * n)) CONTINUE)")
echo "instructions an iteration: ours $ours, GnuCOBOL's loop with the MOVE $move, its loop alone $loop"
echo "ours over GnuCOBOL's MOVE alone: $(echo "scale=2; $ours / ($move - $loop)" | bc)x; goal 0.5x"
