#!/bin/sh
# Checks the Debian package that scripts/package.sh made:
#   - dpkg-deb -c lists every file the package ships, and nothing from a
#     build tree;
#   - no file in it names the folder it was built in (an RPATH, a source
#     path in a binary or in the CMake package);
#   - the numedit extracted from it (dpkg-deb -x) edits, and the extracted
#     RvNumEditP answers --version without a display;
#   - both manual pages took their synopsis from the program's usage line;
#   - lintian reports no errors (its warnings are shown; the README explains
#     any that is kept).
# usage: tests/package-check.sh PACKAGE.deb
# A tool that is missing is a failure (scripts/setup.sh installs them all).
set -eu
deb=$1
root=$(cd "$(dirname "$0")/.." && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in dpkg-deb dpkg-architecture lintian; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
[ -f "$deb" ] || fail "no package at $deb"

# The paths dpkg-deb -c lists (its last column; none of ours has a space).
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read $deb"
paths=$(printf '%s\n' "$listing" | awk '{ print $NF }')

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
missing=
for path in \
  ./usr/bin/RvNumEditP \
  ./usr/bin/numedit \
  ./usr/share/applications/RvNumEditP.desktop \
  ./usr/share/icons/hicolor/16x16/apps/RvNumEditP.png \
  ./usr/share/icons/hicolor/22x22/apps/RvNumEditP.png \
  ./usr/share/icons/hicolor/24x24/apps/RvNumEditP.png \
  ./usr/share/icons/hicolor/32x32/apps/RvNumEditP.png \
  ./usr/share/icons/hicolor/48x48/apps/RvNumEditP.png \
  ./usr/share/icons/hicolor/64x64/apps/RvNumEditP.png \
  ./usr/share/icons/hicolor/128x128/apps/RvNumEditP.png \
  ./usr/share/icons/hicolor/256x256/apps/RvNumEditP.png \
  ./usr/share/man/man1/numedit.1.gz \
  ./usr/share/man/man1/RvNumEditP.1.gz \
  ./usr/include/RV_COM6B.h \
  "./usr/lib/$multiarch/librv_com6b.a" \
  "./usr/lib/$multiarch/cmake/RvNumEdit/RvNumEditConfig.cmake" \
  "./usr/lib/$multiarch/cmake/RvNumEdit/RvNumEditConfigVersion.cmake" \
  ./usr/share/doc/rvnumedit/copyright \
  ./usr/share/doc/rvnumedit/changelog.gz; do
  printf '%s\n' "$paths" | grep -qxF "$path" || missing="$missing $path"
done
[ -z "$missing" ] || fail "not in the package:$missing"

stray=$(printf '%s\n' "$paths" |
  grep -E '^\./usr/local/|CMakeFiles|CMakeCache|_autogen|_CPack_Packages|/build/|\.o$|\.ninja|Makefile$' || true)
[ -z "$stray" ] || fail "build-tree files in the package: $stray"
outside=$(printf '%s\n' "$paths" | grep -vE '^\./$|^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp" || fail "dpkg-deb -x cannot extract $deb"

# Everything is built under the source folder, so its path must appear nowhere.
named=$(grep -rlF "$root" "$tmp" || true)
[ -z "$named" ] || fail "files that name the build folder $root: $named"

edited=$("$tmp/usr/bin/numedit" 1234 ZZZ,ZZ9) || fail "the extracted numedit failed"
[ "$edited" = "  1,234" ] || fail "the extracted numedit printed '$edited', expected '  1,234'"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tmp/usr/bin/RvNumEditP" --version) ||
  fail "the extracted RvNumEditP --version failed"
case $version in "RvNumEditP "[0-9]*) ;; *) fail "RvNumEditP --version printed '$version'" ;; esac

for program in numedit RvNumEditP; do
  gzip -dc "$tmp/usr/share/man/man1/$program.1.gz" | grep -A1 -x '\.SH SYNOPSIS' | grep -qx "\.B $program" ||
    fail "$program(1) has no synopsis from the usage line"
done

echo "lintian $(basename "$deb"):"
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "ok: $(basename "$deb"), $(printf '%s\n' "$paths" | grep -cv '/$') files, $(wc -c <"$deb") bytes"
