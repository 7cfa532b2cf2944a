#!/usr/bin/env bash
# Takes every screenshot from an existing build: the program's window with the demo house and
# the simulated controller, and the chart of the demo house's timer program.
#   scripts/take-shots.sh BUILD_DIR OUT_DIR
# Under Xvfb when it is installed (the real window system), else on Qt's offscreen platform.
# scripts/screenshot.sh and the manual's build both take their pictures here.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build_dir=$(realpath "$1")
out=$(realpath -m "$2")
cd "$(dirname "$0")/.."

# A sanitized build takes pictures too; leaks at its exit are the tests' business, not the pictures'.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

. scripts/demo-display.sh
start_demo_display "$build_dir"

mkdir -p "$out"
run_on_demo_display "$build_dir/tools/screenshot/omnivel-screenshot" shots "$out"
# The window at twice the scale on a 1280 x 1024 screen: the screen is scaled down to fit it.
start_small_display
display=$small_display platform=$small_platform QT_SCALE_FACTOR=2 \
  run_on_demo_display "$build_dir/tools/screenshot/omnivel-screenshot" fitted "$out/fitted-2x.png"
# The demo house's timer program over the year, with the summer time of its own place.
TZ=Europe/London "$build_dir/src/cli/omnivel-cli" schedule --dir "$work/config" --chart "$out/schedule.png"
