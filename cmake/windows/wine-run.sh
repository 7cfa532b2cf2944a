#!/usr/bin/env bash
# Runs a Windows program under wine, for the build and for ctest:
#   wine-run.sh --prefix WINEPREFIX --dlls DIR:DIR:... PROGRAM [ARGS...]
# The prefix is made on first use (scripts/windows-wine-prefix.sh: no links into the user's home,
# Arial mapped to Liberation Sans).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix="" dlls=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix="$2"; shift 2 ;;
    --dlls) dlls="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ -n "$prefix" ] && [ $# -gt 0 ] || { echo "usage: wine-run.sh --prefix DIR --dlls DIRS PROGRAM [ARGS...]" >&2; exit 2; }

mkdir -p "$(dirname "$prefix")"
prefix="$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")"
"$here/../../scripts/windows-wine-prefix.sh" "$prefix"

winepath=""
IFS=: read -r -a dirs <<<"$dlls"
for d in "${dirs[@]}"; do
  [ -n "$d" ] && winepath="${winepath:+$winepath;}Z:${d//\//\\}"
done
export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}" WINEPATH="$winepath"
exec wine "$@"
