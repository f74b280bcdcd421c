#!/usr/bin/env bash
# Installs the routine's development component into a temporary prefix and
# builds a small consumer against it with find_package(RvNumEdit 1.0); a
# version the package is not (2.0) must be refused.
# Usage: package-test.sh BUILD_DIR CONSUMER_SOURCE CXX CXX_FLAGS
set -euo pipefail
build=$1 source=$2 cxx=$3 flags=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" --component Development >/dev/null
configure() {
  cmake -S "$source" -B "$tmp/build-$1" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DRVNUMEDIT_VERSION="$1"
}
configure 1.0 >/dev/null
cmake --build "$tmp/build-1.0" >/dev/null
result=$("$tmp/build-1.0/consumer")
if [[ $result != "1,234" ]]; then
  echo "the consumer printed '$result', expected '1,234'" >&2
  exit 1
fi
if configure 2.0 >"$tmp/2.0.log" 2>&1; then
  echo "find_package(RvNumEdit 2.0) accepted version 1" >&2
  exit 1
fi
grep -q 'version: 1.0.0' "$tmp/2.0.log" || { cat "$tmp/2.0.log" >&2; exit 1; }
echo "find_package(RvNumEdit 1.0) builds and runs; 2.0 is refused"
