#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long run by hand of COBOL's editing against GnuCOBOL: many pairs, a new
# seed each time (printed, to repeat a failure with --seed).
#   tests/cobol/long-run.sh [PAIRS] [more differential.py options]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-50000}
shift || true
cmake --preset default >/dev/null
cmake --build --preset default --target cobol_batch >/dev/null
exec /usr/bin/python3 -B "$root/tests/cobol/differential.py" \
  --batch "$root/build/default/tests/cobol_batch" --pairs "$pairs" "$@"
