#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
# Prints a short progress and, for each failing test, its output; the full build log is in
# BUILD_DIR/build.log. Arguments go to ctest (for example -R Transfer).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir=${OMNIVEL_TEST_BUILD_DIR:-build/test}
mkdir -p "$build_dir"
log="$build_dir/build.log"
echo "configuring and building in $build_dir ..."
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DOMNIVEL_SANITIZE=ON -DOMNIVEL_RIG=ON &&
       cmake --build "$build_dir" --parallel "$(nproc)"; } >"$log" 2>&1; then
  grep -E -B2 -A6 'error|Error' "$log" | tail -60
  echo "build failed (whole log: $log)"
  exit 1
fi
echo "running the tests ..."
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
# Passing tests are counted, not listed; a failing one comes with its output.
ctest --output-on-failure --parallel "$(nproc)" "$@" 2>&1 | awk '
  / Test +#[0-9]+: .* +Passed +/ { passed++; if (passed % 50 == 0) printf "  %d passed\n", passed; fflush(); next }
  /^ +Start +[0-9]+: / { next }
  { print; fflush() }'
