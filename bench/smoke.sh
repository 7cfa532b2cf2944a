#!/usr/bin/env bash
# Runs every benchmark program once in a short mode (one iteration each, little data, a time
# limit each) and bench/startup.sh once, only to show that each still runs: no figure is
# judged. A program that fails, reports an error or runs out of time fails the script.
#   bench/smoke.sh   (builds a Release build in build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build/bench
limit=${OMNIVEL_BENCH_SMOKE_LIMIT:-600}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DOMNIVEL_BUILD_TESTS=OFF >/dev/null
# The programs CMake defines (bench/CMakeLists.txt), so a new one is run from the day it is added.
mapfile -t programs < <(grep -v '^$' "$build_dir/bench-programs.txt")
if [ ${#programs[@]} -eq 0 ]; then
  echo "smoke.sh: CMake defines no benchmark programs ($build_dir/bench-programs.txt)" >&2
  exit 1
fi
cmake --build "$build_dir" --parallel "${OMNIVEL_BENCH_JOBS:-2}" --target "${programs[@]}" \
  omnivel-screenshot omnivel-demo-config >/dev/null

export OMNIVEL_BENCH_SMOKE=1 QT_QPA_PLATFORM=offscreen
failed=()
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for program in "${programs[@]}"; do
  echo "== $program"
  # One iteration where a benchmark does not fix its own count.
  if ! timeout "$limit" "$build_dir/bench/$program" --benchmark_min_time=0.000000001 >"$log" 2>&1; then
    cat "$log"
    failed+=("$program")
  elif grep -q 'ERROR OCCURRED' "$log"; then
    cat "$log"
    failed+=("$program")
  else
    sed -n '/^-\{10,\}$/,$p' "$log" | grep -v '^-' || true
  fi
done

echo "== startup.sh"
if ! timeout "$limit" bench/startup.sh 1 >"$log" 2>&1; then
  cat "$log"
  failed+=(startup.sh)
else
  cat "$log"
  # Every window must have shown its first frame.
  for half in 'bare Qt window' 'background+text' 'Omnivel (demo)'; do
    grep -F "$half:" "$log" | grep -qF "first frame after" || failed+=("startup.sh ($half)")
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "smoke.sh: did not run: ${failed[*]}" >&2
  exit 1
fi
echo "smoke.sh: ${#programs[@]} benchmark programs and startup.sh ran"
