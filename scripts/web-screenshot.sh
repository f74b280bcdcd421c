#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes docs/web.png, the tester page with a converted value, in Debian's
# headless Chromium: builds the WebAssembly preset and the tests' Node
# project (tests/web-build.sh), then photographs the built page.
# usage: scripts/web-screenshot.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/web-tools
"$root/tests/web-build.sh" "$root" "$out" >&2
node "$out/screenshot.mjs" "$root/build/wasm/wasm/web/index.html" "$root/docs/web.png"
echo "$root/docs/web.png"
