#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
#   ./scripts/run.sh          the program with the attached controller
#   ./scripts/run.sh --demo   a simulated controller and a demo house in a temporary folder
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMNIVEL_BUILD_TESTS=OFF -DOMNIVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

if [ "${1:-}" = "--demo" ]; then
  demo=$(mktemp -d -t omnivel-demo-XXXXXX)
  QT_QPA_PLATFORM=offscreen "$build_dir/tools/demo/omnivel-demo-config" "$demo"
  echo "Demo configuration in $demo (the simulated controller keeps its memory in $demo/controller.state)"
  export OMNIVEL_CONFIG_DIR="$demo"
  export OMNIVEL_SIMULATOR=1
  export OMNIVEL_SIMULATOR_STATE="$demo/controller.state"
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--demo]" >&2
  exit 2
fi
exec "$build_dir/src/app/omnivel"
