#!/usr/bin/env bash
# Builds the Debian package: a Release build in build/package with the
# compiler and linker flags Debian's own packages get (dpkg-buildflags:
# hardening, no build paths in the binaries), then CPack's DEB generator.
# Prints the package's path as its last line, the only one on standard
# output (the build's progress goes to standard error); install it with
#   sudo apt install ./build/package/rvnumedit_<version>_<arch>.deb
# CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs (default: all cores).
# The package's maintainer is whoever builds it: DEBFULLNAME and DEBEMAIL
# when set (as for dch), else git's user.name and user.email, else the
# author of the commit being packaged (so a fresh clone on a machine with no
# git identity, such as CI, still builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

name=${DEBFULLNAME:-$(git config user.name || git log -1 --format=%an 2>/dev/null || true)}
email=${DEBEMAIL:-$(git config user.email || git log -1 --format=%ae 2>/dev/null || true)}
if [[ -z $name || -z $email ]]; then
  echo "package.sh: who maintains the package? Set DEBFULLNAME and DEBEMAIL (or git's user.name and user.email)" >&2
  exit 1
fi

cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DNUMEDIT_PACKAGE_MAINTAINER="$name <$email>" >/dev/null
cmake --build --preset package -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f build/package/*.deb
cpack --preset package
debs=(build/package/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "package.sh: expected one .deb, found: ${debs[*]}" >&2; exit 1; }
realpath "${debs[0]}" >&3
