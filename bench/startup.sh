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

work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build_dir/tools/demo/omnivel-demo-config" "$work/config"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

run() {
  DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" OMNIVEL_CONFIG_DIR="$work/config" \
    OMNIVEL_SIMULATOR=1 "$build_dir/tools/screenshot/omnivel-screenshot" startup "$@"
}
for i in $(seq "$runs"); do
  printf 'bare Qt window:  %s\n' "$(run --bare)"
  printf 'Omnivel (demo):  %s\n' "$(run)"
done
