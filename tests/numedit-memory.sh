#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# numedit --batch under a 200 MB address-space limit: an 80 MB value and an
# 80 MB pattern are edited (a line takes about twice its length at most), a
# 200 MB line is reported as too long and the lines after it still answered.
# Then numedit --check under 190 MB: a 60 MB line that differs is reported
# (a line takes about 2.5 times its length at most), a 200 MB line is bad,
# and each line counts once. Then a million lines, each with a pattern of its
# own, under 40 MB: the compiled patterns are kept in a cache of bounded size.
# Usage: numedit-memory.sh NUMEDIT
set -euo pipefail
numedit=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

repeat() { head -c "$1" /dev/zero | tr '\0' "$2"; }  # COUNT CHARACTER
{
  printf '5\n'
  repeat 80000000 9
  printf '\n1\t'
  repeat 80000000 Z
  printf '\n'
  repeat 200000000 1
  printf '\n7\n'
} >"$tmp/in"
{
  printf '         5\n**********\n'
  repeat 79999999 ' '
  printf '1\n\n         7\n'
} >"$tmp/expected"

failed=0
for mode in --raw ""; do
  (
    ulimit -v 200000
    exec "$numedit" $mode --batch "$tmp/in" >"$tmp/out" 2>"$tmp/err"
  ) && status=0 || status=$?
  message=$(cat "$tmp/err")
  if [[ $status != 1 || $message != "numedit: line 4: too long to edit (out of memory)" ]] ||
    ! cmp -s "$tmp/out" "$tmp/expected"; then
    echo "numedit $mode --batch: status $status, messages: $message" >&2
    cmp "$tmp/out" "$tmp/expected" >&2 || true
    failed=1
  fi
done

{
  printf '1\tZ9\t 1\n1\t'
  repeat 30000000 Z
  printf '\t'
  repeat 30000000 x
  printf '\n'
  repeat 200000000 1
  printf '\n2\tZ9\t2\n'
} >"$tmp/in"
for mode in --raw ""; do
  (
    ulimit -v 190000
    exec "$numedit" $mode --check "$tmp/in" >"$tmp/out" 2>"$tmp/err"
  ) && status=0 || status=$?
  message=$(cat "$tmp/err")
  summary=$(tail -n 1 "$tmp/out")
  reports=$(grep -c '^line [24]: ' "$tmp/out" || true)
  if [[ $status != 1 || $message != "numedit: line 3: too long to edit (out of memory)" ||
    $summary != "4 cases, 2 differ, 1 bad" || $reports != 2 ]]; then
    echo "numedit $mode --check: status $status, '$summary', $reports reports, messages: $message" >&2
    failed=1
  fi
done

seq 1000000 | sed 's/^/-1\t/' >"$tmp/in"
(
  ulimit -v 40000
  exec "$numedit" --batch "$tmp/in" >"$tmp/out" 2>"$tmp/err"
) && status=0 || status=$?
lines=$(wc -l <"$tmp/out")
last=$(tail -n 1 "$tmp/out")
if [[ $status != 0 || $lines != 1000000 || $last != "0000001" || -s $tmp/err ]]; then
  echo "a new pattern on every line: status $status, $lines lines, the last '$last'" >&2
  cat "$tmp/err" >&2
  failed=1
fi
exit $failed
