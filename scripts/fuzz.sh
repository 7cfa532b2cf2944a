#!/usr/bin/env bash
# Builds every libFuzzer target CMake defines (tests/fuzz/Targets.cmake) with clang and runs
# each for SECONDS (default 30) over the committed seed corpus. New inputs land in
# build/fuzz/corpus. Each crash or failed check is copied into tests/fuzz/corpus/<target>/,
# where the ordinary replay test fails on it until it is fixed (commit it with the fix).
# Without clang and libFuzzer it says so and does nothing.
#   ./scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

cc=$(command -v clang || command -v clang-14 || true)
cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "fuzz.sh: no clang here; the fuzz targets are skipped"
  exit 0
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    | "$cxx" -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then
  echo "fuzz.sh: clang has no libFuzzer (libclang-rt-14-dev); the fuzz targets are skipped"
  exit 0
fi

build_dir=build/fuzz
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DOMNIVEL_FUZZ=ON -DOMNIVEL_BUILD_TESTS=OFF -DOMNIVEL_BUILD_BENCH=OFF >/dev/null
# The list CMake wrote at configure time: one "name max_len" line per target.
targets=()
declare -A max_lens
while read -r name max_len; do
  [ -n "$name" ] || continue
  targets+=("$name")
  max_lens[$name]=$max_len
done <"$build_dir/fuzz-targets.txt"
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: CMake defines no fuzz targets ($build_dir/fuzz-targets.txt)" >&2
  exit 1
fi
cmake --build "$build_dir" --parallel "${OMNIVEL_FUZZ_JOBS:-2}" --target "${targets[@]/#/fuzz-}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
failed=()
for target in "${targets[@]}"; do
  work="$build_dir/corpus/$target"
  crashes="$build_dir/crashes/$target"
  rm -rf "$crashes"
  mkdir -p "$work" "$crashes" "tests/fuzz/corpus/$target"
  echo "== $target: $seconds s"
  if ! "$build_dir/tests/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len="${max_lens[$target]}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work" "tests/fuzz/corpus/$target"; then
    failed+=("$target")
  fi
  # Every finding (crash, failed check, time-out, memory-out) is kept for the replay test.
  for finding in "$crashes"/*; do
    [ -f "$finding" ] || continue
    cp "$finding" "tests/fuzz/corpus/$target/"
    echo "fuzz.sh: $target: kept tests/fuzz/corpus/$target/$(basename "$finding")" >&2
    [[ " ${failed[*]} " == *" $target "* ]] || failed+=("$target")
  done
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: faults found by: ${failed[*]} (inputs kept in tests/fuzz/corpus/<target>/)" >&2
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets, no faults found"
