#!/usr/bin/env bash
# Runs every test program of the Windows build (scripts/windows-build.sh) under wine, each
# program once, in wine prefixes of its own made fresh for the run. Closing line for CI:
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

# One prefix for each process that runs at the same time: the settings a test writes (the
# language) are in the prefix's registry, which Linux keeps in each test's own XDG_CONFIG_HOME.
prefix="$out/wine-test"
results="$out/test-results"
rm -rf "$prefix"-* "$results"
mkdir -p "$results"
for slot in $(seq "$jobs"); do
  "$root/scripts/windows-wine-prefix.sh" "$prefix-$slot" &
done
wait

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
pending="$( (grep -v '^\s*#' "$root/tests/windows/pending.txt" || true) | sed 's/#.*//; s/\s*$//; /^$/d' | paste -sd: -)"
gtest_filter="$filter"
[ -n "$pending" ] && gtest_filter="$filter-$pending"

programs=()
while IFS= read -r p; do programs+=("$p"); done < <(find "$build/tests" -maxdepth 1 -name 'omnivel_*_tests.exe' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "no test programs in $build/tests"; exit 1; }

winepath_of() { local p="$1"; echo "Z:${p//\//\\}"; }
wine_test() { # wine_test EXE ARGS...: one test program under wine, in the tests' folder
  (cd "$build/tests" && "$root/cmake/windows/wine-run.sh" --prefix "$prefix-1" --dlls "$dlls" "$@")
}

# A unit is one wine process: a test program with a filter. Each program runs once, except the
# whole-window tests: they share the program's one store, controller link and settings and are
# written to have a process each, as ctest gives them on Linux (run together in one process they
# fail there as well, one test's window left behind for the next), so each of those runs alone.
units="$results/units"
: >"$units"
for exe in "${programs[@]}"; do
  name="$(basename "$exe" .exe)"
  if [ "$name" = omnivel_app_tests ]; then
    wine_test "$exe" --gtest_filter="$gtest_filter" --gtest_list_tests 2>/dev/null | tr -d '\r' | awk '
      /^[^ ]/ { suite = $1; next }
      /^  [^ ]/ { print suite $1 }' | while IFS= read -r test; do
        printf '%s\t%s\t%s\n' "$exe" "$test" "$name.$(printf '%s' "$test" | tr -c 'A-Za-z0-9_.\n' '_')" >>"$units"
      done
  else
    printf '%s\t%s\t%s\n' "$exe" "$gtest_filter" "$name" >>"$units"
  fi
done

run_unit() { # run_unit EXE FILTER NAME; a process that hangs is ended and counted as failed
  local exe="$1" filter="$2" name="$3" start=$SECONDS rc=0 slot
  # A free prefix, held for this process.
  while :; do
    for slot in $(seq "$jobs"); do
      exec 8>"$prefix-$slot.slot"
      flock -n 8 && break 2
      exec 8>&-
    done
    sleep 0.2
  done
  timeout --kill-after=10 "$limit" "$root/cmake/windows/wine-run.sh" --prefix "$prefix-$slot" --dlls "$dlls" "$exe" \
      --gtest_filter="$filter" --gtest_output="xml:$(winepath_of "$results/$name.xml")" \
      >"$results/$name.log" 2>&1 </dev/null 8>&- || rc=$?
  [ "$rc" = 124 ] && echo "windows-test.sh: ended after $limit s" >>"$results/$name.log"
  echo "$rc" >"$results/$name.rc"
  echo "  $name: $(( SECONDS - start )) s" >>"$results/times"
  exec 8>&-
  return 0
}
export -f run_unit wine_test winepath_of
limit="${OMNIVEL_WINE_TEST_LIMIT:-900}"
export root build prefix dlls results limit jobs

echo "running ${#programs[@]} test programs under wine in $(wc -l <"$units") processes ($jobs at a time) ..."
tr '\t' '\n' <"$units" | (cd "$build/tests" && xargs -d '\n' -n 3 -P "$jobs" bash -c 'run_unit "$@"' _)

# The host's brokers that the bridge tests started from inside wine, should any be left.
for pid in $(pgrep -f -- "$prefix-[0-9]*/" || true); do
  kill "$pid" 2>/dev/null || true
done
for slot in $(seq "$jobs"); do
  WINEPREFIX="$prefix-$slot" wineserver -k 2>/dev/null || true
done

passed=0 failed=0 skipped=0
while IFS=$'\t' read -r exe filter name; do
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
t = f = s = 0
for c in ET.parse(sys.argv[1]).getroot().iter('testcase'):
    if c.get('result') == 'skipped' or c.find('skipped') is not None:
        s += 1
    elif c.find('failure') is not None or c.find('error') is not None:
        f += 1
    else:
        t += 1
print(t, f, s)
PY
)
  if [ "$f" -gt 0 ] || [ "$rc" != 0 ]; then
    grep -E '^\[  FAILED  \] .*\(' "$results/$name.log" || true
    [ "$f" = 0 ] && { echo "$name: ended with exit $rc"; f=1; }
  fi
  case "$name" in omnivel_app_tests.*) ;; *) echo "$name: $t passed, $f failed, $s skipped" ;; esac
  passed=$((passed + t)); failed=$((failed + f)); skipped=$((skipped + s))
done <"$units"
app_units="$(grep -c $'\tomnivel_app_tests\.' "$units" || true)"
echo "omnivel_app_tests: $app_units tests, each in a process of its own"
pending_count="$( (grep -v '^\s*#' "$root/tests/windows/pending.txt" || true) | sed 's/#.*//; /^\s*$/d' | wc -l)"
echo "the slowest:"; sort -k2 -n -r "$results/times" | head -8
echo "(skipped: $skipped by the tests themselves and $pending_count pending on Windows, tests/windows/pending.txt; logs in $results)"
echo "$passed passed, $failed failed, $((skipped + pending_count)) skipped"
[ "$failed" = 0 ]
