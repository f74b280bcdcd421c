#!/usr/bin/env bash
# Sets up what is missing, then checks the formatting and builds and runs
# the whole test suite:
#   1. every test in a normal build,
#   2. every test again under AddressSanitizer + UndefinedBehaviorSanitizer
#      (this includes the replay of the fuzz corpus),
#   3. the fuzzer itself for a bounded time (FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh

echo "== format"
git ls-files -z '*.cpp' '*.cc' '*.h' | xargs -0 clang-format --dry-run --Werror

for preset in default asan; do
  echo "== $preset build and tests"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== fuzzing for ${FUZZ_SECONDS:-60} s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
