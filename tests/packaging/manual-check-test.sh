#!/usr/bin/env bash
# The manual's check refuses what would ship a broken manual: manual-check-test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pictures"
touch "$work/pictures/a.png" "$work/pictures/b.png"
fail=0

# name | English manual | Dutch manual | expected message (empty: accepted)
cases=(
  "both fine|# M\n## One\n![x](pictures/a.png)\n## Two\n<!-- no screen -->\n|# M\n## Een\n![x](pictures/a.png)\n## Twee\n<!-- no screen -->\n|"
  "missing picture|# M\n## One\n![x](pictures/c.png)\n|# M\n## Een\n![x](pictures/c.png)\n|the picture c.png is not among the screenshots"
  "section without picture|# M\n## One\n![x](pictures/a.png)\n## Two\ntext\n|# M\n## Een\n![x](pictures/a.png)\n## Twee\n<!-- no screen -->\n|the section \"Two\" shows no picture"
  "last section without picture|# M\n## One\ntext\n|# M\n## Een\n![x](pictures/a.png)\n|the section \"One\" shows no picture"
  "brackets and semicolons in the text|# M\n## One\n![x](pictures/a.png)\nsee [the list; below\n## Two\ntext\n|# M\n## Een\n![x](pictures/a.png)\n![y](pictures/b.png)\n|the section \"Two\" shows no picture"
  "languages differ|# M\n## One\n![x](pictures/a.png)\n|# M\n## Een\n![x](pictures/b.png)\n|do not show the same pictures"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name en nl expected <<<"$case"
  printf "$en" >"$work/en.md"
  printf "$nl" >"$work/nl.md"
  if output=$(cmake "-DMANUALS=$work/en.md;$work/nl.md" -DPICTURES="$work/pictures" -P "$check" 2>&1); then
    [ -z "$expected" ] || { echo "$name: accepted, expected: $expected"; fail=1; }
  else
    if [ -z "$expected" ]; then
      echo "$name: refused: $output"; fail=1
    elif ! grep -q -F "$expected" <<<"$output"; then
      echo "$name: refused without \"$expected\": $output"; fail=1
    fi
  fi
done
exit $fail
