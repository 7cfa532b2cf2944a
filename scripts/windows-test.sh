#!/usr/bin/env bash
# Runs every test program of the Windows build (scripts/windows-build.sh) under wine, each
# program once, in a wine prefix of its own made fresh for the run. Closing line for CI:
# "N passed, M failed, K skipped"; exit 1 on any failure.
#
#   scripts/windows-test.sh [GTEST_FILTER]
#   JOBS=N  test programs run side by side (default: the number of cores, at most 4)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/windows"
build="$out/build"
filter="${1:-*}"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && jobs=4

"$root/scripts/install-deps-windows.sh"
[ -f "$build/CMakeCache.txt" ] && [ -f "$out/wine-dlls" ] || { echo "no Windows build in $build: run scripts/windows-build.sh first"; exit 1; }

dlls="$(cat "$out/wine-dlls")"

prefix="$out/wine-test"
results="$out/test-results"
rm -rf "$prefix" "$prefix.lock" "$results"
mkdir -p "$results"
"$root/scripts/windows-wine-prefix.sh" "$prefix"

# Qt's offscreen platform on Windows reads its fonts from one folder: the design's Arial is
# Liberation Sans (metric-compatible), alone there, so every family asked for lands on it.
fonts="$out/test-fonts"
rm -rf "$fonts"; mkdir -p "$fonts"
cp /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf "$fonts/"

# Wine keeps a Unix variable whose name starts with QT_ out of a Windows program's environment
# (it would not be meant for it) and hands over WINEQT_... as QT_... instead.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR="Z:${fonts//\//\\}"

# What waits for the Windows runtime work (tests/windows/pending.txt) is left out, and counted.
pending="$(grep -v '^\s*#' "$root/tests/windows/pending.txt" | sed 's/#.*//; s/\s*$//; /^$/d' | paste -sd: -)"
gtest_filter="$filter"
[ -n "$pending" ] && gtest_filter="$filter-$pending"

programs=()
while IFS= read -r p; do programs+=("$p"); done < <(find "$build/tests" -maxdepth 1 -name 'omnivel_*_tests.exe' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "no test programs in $build/tests"; exit 1; }

run_one() {
  local exe="$1" name
  name="$(basename "$exe" .exe)"
  local start=$SECONDS
  (cd "$build/tests" && "$root/cmake/windows/wine-run.sh" --prefix "$prefix" --dlls "$dlls" "$exe" \
      --gtest_filter="$gtest_filter" --gtest_output="xml:$(winepath_of "$results/$name.xml")" \
      >"$results/$name.log" 2>&1) && echo 0 >"$results/$name.rc" || echo $? >"$results/$name.rc"
  echo "  $name: $(( SECONDS - start )) s" >>"$results/times"
}
winepath_of() { local p="$1"; echo "Z:${p//\//\\}"; }
export -f run_one winepath_of
export root build prefix dlls results gtest_filter

echo "running ${#programs[@]} test programs under wine ($jobs at a time) ..."
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

# The host's brokers that the bridge tests started from inside wine, should any be left.
for pid in $(pgrep -f -- "$prefix/" || true); do
  kill "$pid" 2>/dev/null || true
done
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true

passed=0 failed=0 skipped=0
for exe in "${programs[@]}"; do
  name="$(basename "$exe" .exe)"
  xml="$results/$name.xml"
  rc="$(cat "$results/$name.rc")"
  if [ ! -s "$xml" ]; then
    echo "$name: ended without its results (exit $rc); the end of its output:"
    tail -30 "$results/$name.log"
    failed=$((failed + 1))
    continue
  fi
  read -r t f s < <(python3 - "$xml" <<'PY'
import sys, xml.etree.ElementTree as ET
cases = ET.parse(sys.argv[1]).getroot().iter('testcase')
t = f = s = 0
for c in cases:
    if c.get('result') == 'skipped' or c.find('skipped') is not None:
        s += 1
    elif c.find('failure') is not None or c.find('error') is not None:
        f += 1
    else:
        t += 1
print(t, f, s)
PY
)
  echo "$name: $t passed, $f failed, $s skipped"
  if [ "$f" -gt 0 ] || { [ "$rc" != 0 ] && [ "$f" = 0 ]; }; then
    grep -E '^\[  FAILED  \] .*\(' "$results/$name.log" || true
    [ "$f" = 0 ] && { echo "  ... and it ended with exit $rc"; f=1; }
  fi
  passed=$((passed + t)); failed=$((failed + f)); skipped=$((skipped + s))
done
pending_count="$(grep -v '^\s*#' "$root/tests/windows/pending.txt" | sed 's/#.*//; /^\s*$/d' | wc -l)"
sort "$results/times"
echo "(skipped: $skipped by the tests themselves and $pending_count pending on Windows, tests/windows/pending.txt; logs in $results)"
echo "$passed passed, $failed failed, $((skipped + pending_count)) skipped"
[ "$failed" = 0 ]
