#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
#   ./scripts/run.sh          the program with the attached controller
#   ./scripts/run.sh --demo   the program with a simulated controller and a demo configuration
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMNIVEL_BUILD_TESTS=OFF -DOMNIVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
exec "$build_dir/src/app/omnivel" "$@"
