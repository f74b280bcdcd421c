#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the library (components Runtime and Development) into a temporary
# prefix, builds the documented C example against it as strict C99 with the
# flags from pkg-config rvnumedit, runs it, and checks that the library's
# page (docs/library.md) shows this same program and what it prints.
# Usage: pkgconfig-test.sh BUILD_DIR EXAMPLE_C DOC_PAGE CC FLAGS
set -euo pipefail
build=$1 example=$2 page=$3 cc=$4 flags=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for component in Runtime Development; do
  cmake --install "$build" --prefix "$tmp/prefix" --component $component >/dev/null
done
pc=$(find "$tmp/prefix" -name rvnumedit.pc)
[[ -n $pc ]] || { echo "no rvnumedit.pc installed" >&2; exit 1; }
export PKG_CONFIG_PATH=${pc%/*}
# shellcheck disable=SC2046,SC2086  # the flags are words
"$cc" -std=c99 -Wall -Wextra -Werror -pedantic $flags -o "$tmp/example" "$example" \
  $(pkg-config --cflags --libs rvnumedit)
LD_LIBRARY_PATH=$(pkg-config --variable=libdir rvnumedit) "$tmp/example" >"$tmp/output"

# The page's section on the C interface: its first C block is the example,
# the block after it what the example prints.
awk '/^## The C interface/ { s = 1; next } s && /^## / { exit } s' "$page" \
  >"$tmp/section"
awk '!f && /^```c$/ { f = 1; next } f == 1 && /^```$/ { exit } f == 1' "$tmp/section" >"$tmp/code"
awk '!f && /^```c$/ { f = 1; next } f == 1 && /^```$/ { f = 2; next }
  f == 2 && /^```/ { f = 3; next } f == 3 && /^```$/ { exit } f == 3' "$tmp/section" >"$tmp/shown"
# The page quotes the example without its licence line.
grep -v '^/\* SPDX-License-Identifier: .* \*/$' "$example" >"$tmp/quoted"
if ! diff -u "$tmp/code" "$tmp/quoted" >&2; then
  echo "the C example in $page differs from $example" >&2
  exit 1
fi
if ! diff -u "$tmp/shown" "$tmp/output" >&2; then
  echo "$page says the C example prints otherwise" >&2
  exit 1
fi
echo "the documented C example builds with pkg-config rvnumedit as C99 and prints what it says"
