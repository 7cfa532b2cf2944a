#!/usr/bin/env bash
# omnivel-full is the program, byte for byte, with the manual and the picture sets appended as
# a zip that archive tools read from the end: full-check.sh PROGRAM_DIR
set -euo pipefail
dir=$1
program=$dir/omnivel
full=$dir/omnivel-full
fail=0
say() { echo "$*"; fail=1; }

[ -x "$full" ] || { echo "no executable omnivel-full beside omnivel"; exit 1; }
size=$(stat -c %s "$program")
[ "$(stat -c %s "$full")" -gt "$size" ] || say "omnivel-full carries no block"
cmp -s -n "$size" "$program" "$full" || say "omnivel-full does not begin with the program's bytes"
[ "$(QT_QPA_PLATFORM=offscreen "$full" --version)" = "$(QT_QPA_PLATFORM=offscreen "$program" --version)" ] ||
  say "omnivel-full --version differs from omnivel --version"

# A clean archive: no warnings about the bytes in front of it.
unzip -tq "$full" >/dev/null 2>&1 || say "unzip -t finds faults in the block: $(unzip -tq "$full" 2>&1 | head -3)"
listing=$(unzip -Z1 "$full" 2>/dev/null || true)
for entry in omnivel/manual/en.html omnivel/manual/nl.html omnivel/manual/pictures/1-overview.png \
             omnivel/pictures/rooms/room00.png omnivel/pictures/devices/; do
  grep -q -x -F "$entry" <<<"$listing" || grep -q "^$entry" <<<"$listing" || say "the block lacks $entry"
done
# Every picture a manual page shows is in the block.
for page in en nl; do
  html=$(unzip -p "$full" "omnivel/manual/$page.html" 2>/dev/null || true)
  [ -n "$html" ] || { say "the $page manual is empty"; continue; }
  for src in $(grep -o 'src="[^"]*"' <<<"$html" | sed 's/^src="//; s/"$//'); do
    grep -q -x -F "omnivel/manual/$src" <<<"$listing" || say "$page.html shows $src, which the block lacks"
  done
done
exit $fail
