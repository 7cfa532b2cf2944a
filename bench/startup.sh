#!/usr/bin/env bash
# Time from start to the first shown frame and peak memory of the program's main window,
# against a bare Qt window of the same size and the bare one with the program's background and
# a line of text, in the same run under Xvfb. The program is judged against the second: at most
# 1.5 times its first frame and 1.2 times its peak memory. It starts as the program does, with
# the link on a device thread of its own; a fourth start keeps the link on the window's thread
# (--link-here) to show what the device thread costs.
#   bench/startup.sh [RUNS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build_dir=build/bench
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DOMNIVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target omnivel-screenshot omnivel-demo-config >/dev/null

. scripts/demo-display.sh
start_demo_display "$build_dir"

# Each start ends by itself after its first frame; a start that hangs is cut off and fails.
run() {
  run_on_demo_display timeout "${OMNIVEL_STARTUP_LIMIT:-120}" "$build_dir/tools/screenshot/omnivel-screenshot" startup "$@"
}
bare_ms=() bare_kib=() floor_ms=() floor_kib=() omnivel_ms=() omnivel_kib=() here_ms=() here_kib=()
# "first frame after N ms, peak memory M KiB" -> "N M"
figures() { sed -n 's/^first frame after \([0-9]*\) ms, peak memory \([0-9]*\) KiB$/\1 \2/p'; }
for i in $(seq "$runs"); do
  line=$(run --bare)
  printf 'bare Qt window:  %s\n' "$line"
  read -r ms kib <<<"$(figures <<<"$line")"
  bare_ms+=("$ms") bare_kib+=("$kib")
  line=$(run --floor)
  printf 'background+text: %s\n' "$line"
  read -r ms kib <<<"$(figures <<<"$line")"
  floor_ms+=("$ms") floor_kib+=("$kib")
  line=$(run)
  printf 'Omnivel (demo):  %s\n' "$line"
  read -r ms kib <<<"$(figures <<<"$line")"
  omnivel_ms+=("$ms") omnivel_kib+=("$kib")
  line=$(run --link-here)
  printf 'link on window:  %s\n' "$line"
  read -r ms kib <<<"$(figures <<<"$line")"
  here_ms+=("$ms") here_kib+=("$kib")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
bm=$(median "${bare_ms[@]}") bk=$(median "${bare_kib[@]}")
fm=$(median "${floor_ms[@]}") fk=$(median "${floor_kib[@]}")
om=$(median "${omnivel_ms[@]}") ok=$(median "${omnivel_kib[@]}")
hm=$(median "${here_ms[@]}") hk=$(median "${here_kib[@]}")
printf 'median of %s: bare %s ms, %s KiB; background+text %s ms, %s KiB; Omnivel %s ms, %s KiB\n' \
  "$runs" "$bm" "$bk" "$fm" "$fk" "$om" "$ok"
printf 'against background+text: first frame %s (at most 1.5), peak memory %s (at most 1.2)\n' \
  "$(ratio "$om" "$fm")" "$(ratio "$ok" "$fk")"
printf 'with the link on the window'"'"'s thread (%s ms, %s KiB): first frame %s, peak memory %s\n' \
  "$hm" "$hk" "$(ratio "$hm" "$fm")" "$(ratio "$hk" "$fk")"
printf 'against the bare window: first frame %s, peak memory %s\n' "$(ratio "$om" "$bm")" "$(ratio "$ok" "$bk")"
printf 'background+text alone: first frame %s, peak memory %s of the bare window\n' "$(ratio "$fm" "$bm")" "$(ratio "$fk" "$bk")"
