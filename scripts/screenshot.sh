#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes the window pictures in docs/ (docs/window.png, …) on a virtual X
# server, so they look the same on any machine with the project's fonts.
# usage: scripts/screenshot.sh [BUILD_DIR]     (default: build/default)
# Needs xvfb (xvfb-run) and a configured build directory.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
cmake --build "$build" --target screenshot
mkdir -p "$root/docs"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/screenshot" "$root/docs"
