#!/bin/sh
# SPDX-License-Identifier: MIT
# Smoke tests of the real RvNumEditP binary.
#   RvNumEditP-smoke.sh no-display BINARY   no display, one that cannot be
#                                           opened, a malformed one, a Wayland
#                                           name with no socket, a platform
#                                           that does not exist, cannot
#                                           start or shows no window: one
#                                           line each, status 1
#   RvNumEditP-smoke.sh xvfb BINARY         under Xvfb: the window "数値編集"
#                                           appears with its icon and "終了"
#                                           ends it with status 0
# Needs xvfb-run, xdotool and xprop (xvfb, xdotool, x11-utils); a missing
# tool is a failure.
set -eu
mode=$1 binary=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is not installed (scripts/setup.sh installs it)"; }

# Runs the binary in the environment given as NAME=VALUE arguments, with no
# other display settings, and with the arguments after "--"; it must print
# one line naming the problem and pointing to numedit, and exit 1.
expect_one_line() {
  settings=""
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    settings="$settings $1"
    shift
  done
  [ $# -gt 0 ] && shift
  case=${settings# }
  [ $# -eq 0 ] || case="$case${case:+ }$*"
  status=0
  # shellcheck disable=SC2086 # the settings are NAME=VALUE words
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $settings "$binary" "$@" 2>&1) ||
    status=$?
  [ "$status" -eq 1 ] || fail "$case: exit status $status, expected 1: $output"
  [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "$case: expected one line, got: $output"
  case $output in "RvNumEditP: "*display*numedit*) ;; *) fail "$case: unclear message: $output" ;; esac
  echo "ok ($case): $output"
}

case $mode in
no-display)
  # A display number with no server behind it.
  n=77
  while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  expect_one_line
  expect_one_line DISPLAY=:$n
  expect_one_line DISPLAY=garbage
  expect_one_line XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-nosuch
  # Platforms that are no plugin, none at all, or cannot start here (no
  # framebuffer, no EGL device): never Qt's abort.
  expect_one_line QT_QPA_PLATFORM=garbage
  expect_one_line "QT_QPA_PLATFORM=;;"
  expect_one_line QT_QPA_PLATFORM=linuxfb
  expect_one_line QT_QPA_PLATFORM=eglfs
  expect_one_line "QT_QPA_PLATFORM=garbage;linuxfb"
  # Platforms that start but show no window are no better.
  expect_one_line QT_QPA_PLATFORM=minimal
  expect_one_line QT_QPA_PLATFORM=vkkhrdisplay
  expect_one_line "QT_QPA_PLATFORM=linuxfb;minimal"
  expect_one_line -- -platform minimal
  expect_one_line -- -platform bogus
  expect_one_line QT_QPA_PLATFORM=offscreen -- -platform ''
  ;;
xvfb)
  need xvfb-run
  need xdotool
  need xprop
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" xvfb-inner "$binary"
  ;;
xvfb-inner)
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  "$binary" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^数値編集$' | head -n 1)
  [ -n "$window" ] || fail "no visible window titled 数値編集"
  icon=$(xprop -id "$window" _NET_WM_ICON) || fail "xprop cannot read the window"
  case $icon in *"not found"* | *"no such atom"*) fail "the window has no icon: $icon" ;; esac
  # "終了" sits at (362,8)-(495,30) of the 563x318 design; take the middle of
  # it in the window as actually scaled to this screen.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x=$((428 * WIDTH / 563)) y=$((19 * HEIGHT / 318))
  xdotool mousemove --window "$window" "$x" "$y" click 1
  for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $pid 2>/dev/null && fail "still running 10 s after clicking 終了"
  trap - EXIT
  status=0
  wait $pid || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after 終了, expected 0"
  echo "ok: window $window (${WIDTH}x$HEIGHT) closed by 終了 with status 0"
  ;;
*) fail "unknown mode $mode" ;;
esac
