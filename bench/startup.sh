#!/usr/bin/env bash
# Time from start to the first shown frame and peak memory of the program's main window,
# against a bare Qt window of the same size, in the same run under Xvfb.
#   bench/startup.sh [RUNS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build_dir=build/bench
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DOMNIVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target omnivel-screenshot omnivel-demo-config >/dev/null

. scripts/demo-display.sh
start_demo_display "$build_dir"

# Each start ends by itself after its first frame; a start that hangs is cut off and fails.
run() {
  run_on_demo_display timeout "${OMNIVEL_STARTUP_LIMIT:-120}" "$build_dir/tools/screenshot/omnivel-screenshot" startup "$@"
}
for i in $(seq "$runs"); do
  printf 'bare Qt window:  %s\n' "$(run --bare)"
  printf 'Omnivel (demo):  %s\n' "$(run)"
done
