#!/usr/bin/env bash
# Installs what is missing, builds the program and omnivel-cli (the README uses both) and
# starts the program.
#   ./scripts/run.sh          the program with the attached controller
#   ./scripts/run.sh --demo   a simulated controller and the demo house, kept between runs in
#                             the user's cache folder (~/.cache/omnivel/demo)
# Any other arguments go to the program (omnivel --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMNIVEL_BUILD_TESTS=OFF -DOMNIVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target omnivel omnivel-cli
exec "$build_dir/src/app/omnivel" "$@"
