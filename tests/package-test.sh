#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the library (components Runtime and Development) into a temporary
# prefix and builds a small consumer against it with find_package(RvNumEdit
# 1.0): C++ with the static library (RvNumEdit::rvnumedit, and its former
# name), C with the shared one, which it must load from the prefix. A version
# the package is not (2.0) must be refused.
# Usage: package-test.sh BUILD_DIR CONSUMER_SOURCE CC CXX FLAGS
set -euo pipefail
build=$1 source=$2 cc=$3 cxx=$4 flags=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for component in Runtime Development; do
  cmake --install "$build" --prefix "$tmp/prefix" --component $component >/dev/null
done
configure() {
  cmake -S "$source" -B "$tmp/build-$1" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DRVNUMEDIT_VERSION="$1"
}
configure 1.0 >/dev/null
cmake --build "$tmp/build-1.0" >/dev/null
expect() {
  if [[ $2 != "$3" ]]; then
    echo "the $1 consumer printed '$2', expected '$3'" >&2
    exit 1
  fi
}
for program in consumer consumer_former_name; do
  expect C++ "$("$tmp/build-1.0/$program")" $'1,234\n\xc2\xa51,234'
  if readelf -d "$tmp/build-1.0/$program" | grep librvnumedit >/dev/null; then
    echo "$program, linked with the static library, needs the shared one" >&2
    exit 1
  fi
done
expect C "$("$tmp/build-1.0/consumer_c")" "1,234 (1.0.0)"
library=$(ldd "$tmp/build-1.0/consumer_c" | awk '$1 == "librvnumedit.so.1" { print $3 }')
if [[ $library != "$tmp/prefix/"* ]]; then
  echo "the C consumer loads librvnumedit.so.1 from '$library', not from the prefix" >&2
  exit 1
fi
if configure 2.0 >"$tmp/2.0.log" 2>&1; then
  echo "find_package(RvNumEdit 2.0) accepted version 1" >&2
  exit 1
fi
grep -q 'version: 1.0.0' "$tmp/2.0.log" || { cat "$tmp/2.0.log" >&2; exit 1; }
echo "find_package(RvNumEdit 1.0) builds and runs C++ (static) and C (shared); 2.0 is refused"
