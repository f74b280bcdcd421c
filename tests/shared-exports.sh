#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what the shared library exports: its SONAME carries the major
# version; every function of the C header is there; and nothing else is but
# the C++ interface: nothing from a detail or an anonymous namespace, and no
# instantiation of the standard library's templates.
# Usage: shared-exports.sh LIBRARY C_HEADER
set -euo pipefail
library=$1 header=$2
status=0

soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [[ $soname != librvnumedit.so.1 ]]; then
  echo "SONAME is '$soname', expected librvnumedit.so.1" >&2
  status=1
fi

# Demangled names of the defined dynamic symbols, without their version.
names=$(nm -D --defined-only -C "$library" | cut -d' ' -f3- | sed 's/@@*RVNUMEDIT_[0-9.]*$//')
[[ -n $names ]] || { echo "no exported symbols in $library" >&2; exit 1; }

for function in $(grep -o '\brvnumedit_[a-z0-9_]*(' "$header" | tr -d '(' | sort -u); do
  if ! grep -qx "$function" <<<"$names"; then
    echo "not exported: $function" >&2
    status=1
  fi
done
for cpp in 'RV_COM6B::NumEditStr[abi:cxx11](' 'RV_COM6B::NumEditPattern::EditTo(' \
  'RV_COM6B::NumEditStrUtf8(' 'RV_COM6B::NumEditPatternUtf8::Compile(' 'Cp932::ToUtf8[abi:cxx11](' \
  'RV_COM6B::Cobol::Picture::EditTo(' 'RV_COM6B::Cobol::PictureUtf8::Compile(' \
  'RV_COM6B::Cobol::EditUtf8('; do
  if ! grep -qF "$cpp" <<<"$names"; then
    echo "not exported: $cpp" >&2
    status=1
  fi
done

# Only the interfaces' names: the C functions, the two C++ namespaces (the
# version node RVNUMEDIT_1.0 is listed too), and nothing inside them that is
# the library's own business.
stray=$(grep -Ev '^(rvnumedit_[a-z0-9_]+|(RV_COM6B|Cp932)::.*|RVNUMEDIT_[0-9.]+)$' <<<"$names" || true)
inner=$(grep -E 'detail::|\(anonymous namespace\)' <<<"$names" || true)
for found in "$stray" "$inner"; do
  if [[ -n $found ]]; then
    echo "exported, but not part of the interface:" >&2
    echo "$found" >&2
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "librvnumedit.so.1 exports $(wc -l <<<"$names") symbols, all of the interface"
exit $status
