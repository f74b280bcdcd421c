#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes what the web tests use: the WebAssembly build (preset wasm: the
# module, the npm tarball and the page) in the source tree's build/wasm, and
# the tests' own Node project (playwright-core, pinned by package-lock.json,
# installed with npm ci; it drives Debian's Chromium and downloads no
# browser) in OUT.
# usage: tests/web-build.sh SOURCE_DIR OUT
set -euo pipefail
source_dir=$1
out=$2
for tool in emcc esbuild node npm python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
cd "$source_dir"
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
mkdir -p "$out"
cp web/test/package.json web/test/package-lock.json web/test/*.mjs web/test/*.py web/test/*.ts "$out/"
cd "$out"
npm ci --no-audit --no-fund --loglevel=error
