#!/usr/bin/env bash
# Sets up what is missing, then checks the formatting and builds and runs
# the whole test suite:
#   1. every test in a normal build,
#   2. every test again under AddressSanitizer + UndefinedBehaviorSanitizer
#      (this includes the replay of the fuzz corpus),
#   3. the fuzzer itself for a bounded time (FUZZ_SECONDS, default 60),
#   4. the Debian package (scripts/package.sh), built beside the fuzzer, and
#      its check (tests/package-check.sh).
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

echo "== fuzzing for ${FUZZ_SECONDS:-60} s, and the package's Release build beside it"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# The fuzzer keeps one core busy; the package build takes one job beside it,
# in a process group of its own so that a failure here stops all of it.
mkdir -p build
CMAKE_BUILD_PARALLEL_LEVEL=1 setsid scripts/package.sh >build/package.path 2>build/package.log &
package_build=$!
trap 'kill -- -"$package_build" 2>/dev/null || true' EXIT
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

echo "== package (build log: build/package.log)"
if ! wait "$package_build"; then
  tail -n 40 build/package.log >&2
  echo "scripts/package.sh failed" >&2
  exit 1
fi
trap - EXIT
tests/package-check.sh "$(tail -n 1 build/package.path)"
