#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the routine and the text conversion for a bounded time, starting
# from the saved corpus in fuzz/corpus. New inputs go to a scratch folder;
# a crashing input is kept in build/fuzz/artifacts/ and fails the run.
# Build first: cmake --preset fuzz && cmake --build --preset fuzz
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/artifacts
build/fuzz/fuzz/numedit_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ "$scratch" fuzz/corpus
