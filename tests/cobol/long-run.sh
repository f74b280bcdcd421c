#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long run by hand of COBOL's editing against GnuCOBOL: ROUNDS rounds of
# 5000 random pairs and 5000 moves through sending items, each with a new
# seed (printed, to repeat a failure with differential.py --seed), under
# DIALECT (standard, the language's rules, or gnucobol-3.1, where nothing
# may differ); and 100000 random pictures that cobc and the library under
# the dialect of GnuCOBOL 3.1 must both take or both refuse (acceptance.py).
# Stops at the first round with a difference.
#   tests/cobol/long-run.sh [ROUNDS] [DIALECT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-20}
dialect=${2:-standard}
cmake --preset default >/dev/null
cmake --build --preset default --target cobol_batch cobol_accept >/dev/null
for ((i = 1; i <= rounds; i++)); do
  /usr/bin/python3 -B "$root/tests/cobol/differential.py" \
    --batch "$root/build/default/tests/cobol_batch" --pairs 5000 --sending 5000 \
    --dialect "$dialect"
  /usr/bin/python3 -B "$root/tests/cobol/acceptance.py" \
    --accept "$root/build/default/tests/cobol_accept" \
    --batch "$root/build/default/tests/cobol_batch" --pictures 100000
done
