#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that scripts/package.sh makes the same bytes from the same commit,
# in another folder, later, and under another umask.
#
#   tests/package-reproducible.sh build DIR
#     copies the source tree (the commit, with any change not yet committed)
#     to DIR/src and runs scripts/package.sh there under umask 077, at least
#     two seconds after it was called; the list of packages goes to
#     DIR/second.list. Then it packs the same staged files again with the
#     commit's time moved by a day, into DIR/shifted.list: a package built
#     with a changed time stamp, which the comparison must tell apart.
#   tests/package-reproducible.sh compare DIR FIRST_LIST
#     compares the packages of FIRST_LIST (scripts/package.sh's output in
#     the source tree) byte for byte with DIR/second.list, and fails unless
#     every one of them also differs from its DIR/shifted.list counterpart.
#
# The two builds are separate and complete (no object is shared), so the
# check covers the compiler's output too: paths, dates, ordering.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

build() {
  local dir=$1
  sleep 2
  rm -rf "$dir/src"
  mkdir -p "$dir"
  dir=$(realpath "$dir")
  # Whoever builds the first packages builds these too (as package.sh finds them).
  DEBFULLNAME=${DEBFULLNAME:-$(git -C "$root" config user.name || git -C "$root" log -1 --format=%an)}
  DEBEMAIL=${DEBEMAIL:-$(git -C "$root" config user.email || git -C "$root" log -1 --format=%ae)}
  export DEBFULLNAME DEBEMAIL
  (
    umask 077
    git clone --quiet --no-hardlinks "$root" "$dir/src"
    # What is not committed yet: changes to tracked files, and new files.
    git -C "$root" diff --binary HEAD | git -C "$dir/src" apply --allow-empty
    git -C "$root" ls-files -z --others --exclude-standard | (cd "$root" && xargs -0r cp --parents -t "$dir/src")
    "$dir/src/scripts/package.sh" >"$dir/second.list"
  )
  # The same staged files packed with the commit's time moved by a day.
  local epoch
  epoch=$(git -C "$dir/src" log -1 --format=%ct)
  rm -rf "$dir/shifted"
  (umask 022 && SOURCE_DATE_EPOCH=$((epoch + 86400)) \
    "$dir/src/packaging/make-debs.sh" "$dir/src/build/package" "$dir/shifted" >"$dir/shifted.list")
}

compare() {
  local dir=$1 first=$2 deb name other
  local -A second shifted
  # The Debian packages only: package.sh lists the npm tarball and the web
  # page too.
  debs() { grep '\.deb$' "$1" || true; }
  for deb in $(debs "$dir/second.list"); do second[$(basename "$deb")]=$deb; done
  for deb in $(debs "$dir/shifted.list"); do shifted[$(basename "$deb")]=$deb; done
  [[ -n $(debs "$first") ]] || fail "no packages listed in $first"
  [[ $(debs "$first" | wc -l) -eq ${#second[@]} ]] ||
    fail "the builds made different sets of packages: $(debs "$first" | xargs -n1 basename) against ${!second[*]}"
  for deb in $(debs "$first"); do
    name=$(basename "$deb")
    other=${second[$name]:-}
    [[ -n $other ]] || fail "$name is not in the second build"
    if ! cmp -s "$deb" "$other"; then
      echo "$name differs between $deb and $other:" >&2
      cmp "$deb" "$other" >&2 || true
      diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") >&2 || true
      fail "$name is not reproducible"
    fi
    # The comparison sees a change of time stamp.
    other=${shifted[$name]:-}
    [[ -n $other ]] || fail "$name was not packed with a shifted time stamp"
    ! cmp -s "$deb" "$other" || fail "$name packed a day later is the same: the check cannot see time stamps"
    echo "same in both builds: $(sha256sum "$deb" | cut -d' ' -f1)  $name"
  done
}

case ${1:-} in
  build) [[ $# -eq 2 ]] || fail "usage: $0 build DIR"; build "$2" ;;
  compare) [[ $# -eq 3 ]] || fail "usage: $0 compare DIR FIRST_LIST"; compare "$2" "$3" ;;
  *) fail "usage: $0 build DIR | compare DIR FIRST_LIST" ;;
esac
