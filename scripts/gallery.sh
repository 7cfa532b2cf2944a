#!/usr/bin/env bash
# Builds the gallery program and renders the controls, both dialogs in their states, the
# interface pictures and the built-in picture sets into PNG files.
# Usage: scripts/gallery.sh [OUT_DIR]   (default build/gallery)
# OMNIVEL_GALLERY_BUILD_DIR picks the build folder (default build/gallery-build).
set -euo pipefail
cd "$(dirname "$0")/.."
out_dir=${1:-build/gallery}
build_dir=${OMNIVEL_GALLERY_BUILD_DIR:-build/gallery-build}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DOMNIVEL_BUILD_TESTS=OFF -DOMNIVEL_BUILD_BENCH=OFF
fi
cmake --build "$build_dir" --target omnivel_gallery --parallel "$(nproc)"
mkdir -p "$out_dir"
export QT_QPA_PLATFORM=offscreen
# The gallery reads no configuration; keep it away from the user's files all the same.
export OMNIVEL_CONFIG_DIR="${OMNIVEL_CONFIG_DIR:-$(mktemp -d)}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
"$build_dir/tools/gallery/omnivel_gallery" "$out_dir"
