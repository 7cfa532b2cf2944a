#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS (default
# 30) over the committed seed corpus. New inputs land in build/fuzz/corpus, crashes in
# build/fuzz/crashes (copy each into tests/fuzz/corpus/<target>/ once it is fixed, so the
# replay test keeps it). Without clang and libFuzzer it says so and does nothing.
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
targets=(main-file environment picture-list intel-hex controller-replies)
cmake --build "$build_dir" --parallel "${OMNIVEL_FUZZ_JOBS:-2}" --target "${targets[@]/#/fuzz-}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
failed=()
for target in "${targets[@]}"; do
  work="$build_dir/corpus/$target"
  crashes="$build_dir/crashes/$target"
  mkdir -p "$work" "$crashes"
  # Picture lists of one or two pictures are some 31 or 62 kB.
  max_len=4096
  [ "$target" = picture-list ] && max_len=70000
  [ "$target" = main-file ] && max_len=40000
  [ "$target" = intel-hex ] && max_len=20000
  echo "== $target: $seconds s"
  if ! "$build_dir/tests/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work" "tests/fuzz/corpus/$target"; then
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: faults found by: ${failed[*]} (inputs in $build_dir/crashes)" >&2
  exit 1
fi
echo "fuzz.sh: no faults found"
