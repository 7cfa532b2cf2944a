#!/usr/bin/env bash
# Starts the program under Xvfb with the simulated controller and the demo configuration and
# writes screenshots: ./scripts/screenshot.sh [OUT_DIR]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
./scripts/install-deps.sh
build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMNIVEL_BUILD_TESTS=OFF -DOMNIVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target omnivel-screenshot omnivel-demo-config omnivel-cli

. scripts/demo-display.sh
start_demo_display "$build_dir"

mkdir -p "$out"
run_on_demo_display "$build_dir/tools/screenshot/omnivel-screenshot" shots "$out"
# The demo house's timer program over the year, with the summer time of its own place.
TZ=Europe/London "$build_dir/src/cli/omnivel-cli" schedule --dir "$work/config" --chart "$out/schedule.png"
