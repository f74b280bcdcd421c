#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions an edit under callgrind: cobol_bench --loop and the COBOL
# programs of cobol-move-loop.sh (with the MOVE, and the loop alone), each
# run for N and 2N iterations, so that start-up cancels out of the
# difference. Prints instructions an iteration and ours over GnuCOBOL's MOVE.
#   bench/cobol-count-instructions.sh [BUILD_DIR] [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
n=${2:-100000}
bench=$build/bench/cobol_bench
[[ -x $bench ]] || { echo "cobol-count-instructions.sh: no $bench; build the bench preset first" >&2; exit 2; }
for tool in cobc valgrind; do
  command -v "$tool" >/dev/null || { echo "cobol-count-instructions.sh: $tool not found" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # the program's instructions under callgrind
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>&1
  sed -n 's/^totals: //p' "$work/out"
}
# The COBOL programs of cobol-move-loop.sh, for `iterations` and a statement.
cobol() {
  sed -n '/^program() {/,/^}/p' "$root/bench/cobol-move-loop.sh" >"$work/program.sh"
  (n=$1; source "$work/program.sh"; program "$2") >"$work/p.cob"
  cobc -x -free -O2 -o "$work/p" "$work/p.cob"
  count "$work/p"
}
per() { echo "scale=1; ($2 - $1) / $n" | bc; }
ours=$(per "$(count "$bench" --loop "$n")" "$(count "$bench" --loop $((2 * n)))")
move=$(per "$(cobol "$n" "MOVE V(J) TO E")" "$(cobol $((2 * n)) "MOVE V(J) TO E")")
loop=$(per "$(cobol "$n" CONTINUE)" "$(cobol $((2 * n)) CONTINUE)")
echo "instructions an iteration: ours $ours, GnuCOBOL's loop with the MOVE $move, its loop alone $loop"
echo "ours over GnuCOBOL's MOVE alone: $(echo "scale=2; $ours / ($move - $loop)" | bc)x; goal 0.5x"
