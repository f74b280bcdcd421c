#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds the tester program and starts its window.
# Arguments are passed on to the program (for example -platform offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target RvNumEditP -j "$(nproc)"
exec build/default/app/RvNumEditP "$@"
