#!/usr/bin/env bash
# Starts the program under Xvfb with the simulated controller and the demo configuration and
# writes screenshots: ./scripts/screenshot.sh [OUT_DIR]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
./scripts/install-deps.sh
build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMNIVEL_BUILD_TESTS=OFF -DOMNIVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target omnivel-screenshot omnivel-demo-config

work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build_dir/tools/demo/omnivel-demo-config" "$work/config"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

mkdir -p "$out"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/settings" XDG_RUNTIME_DIR="$work" \
  OMNIVEL_CONFIG_DIR="$work/config" OMNIVEL_SIMULATOR=1 OMNIVEL_SIMULATOR_STATE="$work/controller.state" \
  "$build_dir/tools/screenshot/omnivel-screenshot" shots "$out"
