#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what the shared library exports: its SONAME carries the major
# version, and its names are exactly those of the committed list, which holds
# every function of the C header and nothing else.
# Usage: shared-exports.sh LIBRARY C_HEADER LIST
set -euo pipefail
library=$1 header=$2 list=$3
status=0

soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [[ $soname != librvnumedit.so.1 ]]; then
  echo "SONAME is '$soname', expected librvnumedit.so.1" >&2
  status=1
fi

# The defined dynamic symbols, without their version, against the committed
# list: any name missing or added fails, so that a change of the ABI is a
# change of that list too.
names=$(nm -D --defined-only "$library" | cut -d' ' -f3- | sed 's/@@*RVNUMEDIT_[0-9.]*$//' |
  grep -vx 'RVNUMEDIT_[0-9.]*' | LC_ALL=C sort)
[[ -n $names ]] || { echo "no exported symbols in $library" >&2; exit 1; }
if ! diff -u --label "$list" --label "$library" "$list" - <<<"$names" >&2; then
  echo "the exported names differ from $list ('-' only listed, '+' only exported)" >&2
  status=1
fi

# Every function of the C header is in the list.
for function in $(grep -o '\brvnumedit_[a-z0-9_]*(' "$header" | tr -d '(' | LC_ALL=C sort -u); do
  if ! grep -qx "$function" "$list"; then
    echo "not in $list: $function" >&2
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "librvnumedit.so.1 exports the $(wc -l <<<"$names") names of $list"
exit $status
