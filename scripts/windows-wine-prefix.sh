#!/usr/bin/env bash
# Makes a wine prefix for running the Windows programs: windows-wine-prefix.sh DIR
# - its Desktop, Documents and other shell folders are empty folders of its own, not links into
#   the user's home, so nothing a test or an installer does there reaches the user's files;
# - Arial (the design's font) is mapped to Liberation Sans, which wine then finds among the
#   Unix fonts;
# - no menu entries or file associations are written into the user's desktop.
# Idempotent and safe to call from several processes at once.
set -euo pipefail
prefix="${1:?usage: windows-wine-prefix.sh DIR}"
mkdir -p "$(dirname "$prefix")"
prefix="$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")"
[ -f "$prefix/.omnivel-ready" ] && exit 0

exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.omnivel-ready" ] && exit 0

export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Gecko or Mono (nothing here needs them, and there is no network to fetch them), no menu builder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$prefix"
wine wineboot --init >/dev/null 2>&1
wineserver -w

users="$prefix/drive_c/users"
# wineboot links the shell folders (Desktop, Documents, Templates ...) to the user's home.
find "$users" -type l -print0 | while IFS= read -r -d '' link; do
  rm "$link"
  mkdir "$link"
done
if find "$users" -type l | grep -q .; then
  echo "windows-wine-prefix.sh: links left in $users" >&2
  exit 1
fi

wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f >/dev/null 2>&1
wineserver -w
touch "$prefix/.omnivel-ready"
