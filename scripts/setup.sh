#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages the project builds, tests and runs with.
# Quick and quiet when everything is present: apt is only asked when
# something is missing.
set -euo pipefail

packages=(
  cmake g++ make git clang-format
  qt6-base-dev qt6-qpa-plugins libgl-dev        # the windows
  fonts-ipafont-gothic                          # Japanese fixed-pitch and proportional fonts
  fonts-vlgothic fonts-dejavu-core              # the window under other fonts (tests)
  libgtest-dev libgmock-dev libbenchmark-dev    # tests and benchmark (GTest's CMake package names gmock too)
  valgrind bc                                   # instruction counts of the benchmark (callgrind)
  clang libclang-rt-14-dev                      # libFuzzer
  xvfb xauth xdotool x11-utils                  # the real-X smoke tests (xprop) and screenshots
  libxcb1-dev                                   # trying the X connection before Qt does
  dpkg-dev help2man lintian                     # the Debian package, its manual pages and its check
  devscripts                                    # hardening-check on the packaged programs and library
  hyperfine                                     # whole-command timings in bench/
  pkgconf python3                               # the library's C and Python consumers (tests)
  python3-dev pybind11-dev python3-pytest       # the Python module and its tests
  python3-dask python3-distributed python3-psutil  # editing on a Dask cluster, and its test
  emscripten nodejs chromium                    # the WebAssembly build, its npm package and the web page's tests
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
# npm: Debian's nodejs leaves it to a package of its own; NodeSource's has it.
command -v npm >/dev/null || missing+=(npm)
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
