#!/usr/bin/env bash
# The Windows installer as a user meets it, under wine in a prefix of its own:
#  1. installs silently (/S, for the current user), with the Start menu entry;
#  2. omnivel-cli.exe of the install (plain wine, nothing but the installed folder) says of each
#     configuration exactly what the Linux build's omnivel-cli says (config show, its --json,
#     config check, a schedule; only the line naming the folder's path differs by platform);
#  3. starts the installed program with the simulated controller (--demo) under Xvfb and takes
#     a screenshot of its window;
#  4. uninstalls silently: the programs and the entry are gone, the user's house is left.
#   scripts/windows-install-check.sh LINUX_BUILD_DIR [SCREENSHOT.png]
# Closing line "N passed, M failed"; exit 1 on a failure.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
linux="$(cd "${1:?usage: windows-install-check.sh LINUX_BUILD_DIR [SCREENSHOT.png]}" && pwd)"
out="$root/build/windows"
shot="${2:-$out/install-check/omnivel-windows.png}"
installer="$(ls "$out"/omnivel-*-win64.exe 2>/dev/null | head -1)"
[ -n "$installer" ] || { echo "no installer in $out: run scripts/windows-build.sh first"; exit 1; }
for tool in src/cli/omnivel-cli tools/demo/omnivel-demo-config; do
  [ -x "$linux/$tool" ] || { echo "the Linux build in $linux has no $tool"; exit 1; }
done

"$root/scripts/install-deps-windows.sh"
work="$out/install-check"
prefix="$work/wine"
rm -rf "$work"; mkdir -p "$work" "$(dirname "$shot")"
"$root/scripts/windows-wine-prefix.sh" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

passed=0 failed=0
check() { # check WHAT COMMAND...
  local what="$1"; shift
  if "$@"; then passed=$((passed + 1)); echo "ok: $what"; else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
unix_path() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# One display for the whole check: wine makes the prefix's desktop with its first program, and a
# desktop made without a display refuses every later window.
display=""
for _ in $(seq 50); do
  n=$((120 + RANDOM % 100))
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"
wineserver -k 2>/dev/null || true

# 1. Silent install.
wine "$installer" /S /CurrentUser
wineserver -w
cli_exe="$(find "$prefix/drive_c/users" "$prefix/drive_c/Program Files" -name omnivel-cli.exe | head -1)"
check "the installer installs omnivel-cli.exe and omnivel.exe" test -n "$cli_exe" -a -f "$(dirname "$cli_exe")/omnivel.exe"
[ -n "$cli_exe" ] || { echo "$passed passed, $failed failed"; exit 1; }
instdir="$(dirname "$cli_exe")"
link="$(find "$prefix/drive_c/users" -name 'Omnivel.lnk' | head -1)"
check "the Start menu has an entry for Omnivel" test -n "$link"
check "the install carries the manual" test -f "$instdir/manual/en.html"

# 2. The same words as on Linux about the same configurations: the demo house, and one with
# names beyond ASCII, a scene and timer actions of its own, saved by the Linux omnivel-cli.
houses="$work/houses"
mkdir -p "$houses"
QT_QPA_PLATFORM=offscreen "$linux/tools/demo/omnivel-demo-config" "$houses/demo" >/dev/null
cp -r "$houses/demo" "$houses/named"
XDG_CONFIG_HOME="$work/xdg" OMNIVEL_CONFIG_DIR="$houses/named" "$linux/src/cli/omnivel-cli" config save-as "Zomerhuis é ß" >/dev/null
cp -r "$houses/named/config/Zomerhuis é ß" "$houses/copy"
same_words() { # same_words NAME ARGS...
  local name="$1"; shift
  local lin="$work/$name.linux" win="$work/$name.windows"
  (cd "$houses" && TZ=Europe/Amsterdam XDG_CONFIG_HOME="$work/xdg" "$linux/src/cli/omnivel-cli" "$@" >"$lin" 2>&1) || true
  (cd "$houses" && TZ=Europe/Amsterdam wine "$cli_exe" "$@" >"$win" 2>&1) || true
  # The houses' folder is the one thing each platform names its own way (Z: under wine).
  sed -i "s|Z:$houses/|HOUSES/|g" "$win"
  sed -i "s|$houses/|HOUSES/|g" "$lin"
  [ -s "$lin" ] && cmp -s "$lin" "$win" || { diff "$lin" "$win" | head -20; return 1; }
}
for house in demo named copy; do
  check "config show of the $house house is the Linux build's, byte for byte" same_words "show-$house" config show --dir "$house"
  check "config show --json of the $house house is the Linux build's" same_words "json-$house" config show --dir "$house" --json
  check "config check of the $house house is the Linux build's" same_words "check-$house" config check --dir "$house"
  check "the schedule of the $house house is the Linux build's" same_words "schedule-$house" schedule --dir "$house" --from 2027-03-27 --days 3 --json
done
check "config list of the named house is the Linux build's" same_words list config list --dir named --json

# The user's house where the installed program keeps it, for the uninstall to leave.
said="$(wine "$cli_exe" config show 2>&1 | tr -d '\r' || true)"
home_win="$(printf '%s\n' "$said" | sed -n -E 's/^(omnivel-cli: )?(.*): (there is no configuration folder|the folder holds no configuration file)$/\2/p; s/^folder: //p' | head -1)"
home="$(unix_path "$home_win")"
check "the installed program names the per-user folder of its house ($home_win)" test -n "$home"
if [ -n "$home" ]; then
  mkdir -p "$home"
  cp "$houses/demo"/*.dat "$home/"
  check "the installed program reads the house there" bash -c "wine '$cli_exe' config check >/dev/null 2>&1"
fi

# 3. The program's window with the simulated controller and the demo house.
OMNIVEL_SIMULATOR=1 wine "$instdir/omnivel.exe" --demo >"$work/program.log" 2>&1 &
# Until the window is on the screen and its picture stays the same twice in a row.
shown=0 previous=""
for _ in $(seq 120); do
  window="$(xwininfo -root -tree 2>/dev/null | grep '"Omnivel"' | grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+' | head -1 || true)"
  if [ -n "$window" ]; then
    # The window alone: its size and its place on the screen.
    read -r w h x y < <(echo "$window" | sed -E 's/^([0-9]+)x([0-9]+)\S* +\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4/')
    xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left "$x" -top "$y" -width "$w" -height "$h" 2>/dev/null \
      | pnmtopng >"$work/screen.png" 2>/dev/null || true
    now="$(md5sum <"$work/screen.png" | cut -d' ' -f1)"
    if [ -s "$work/screen.png" ] && [ "$now" = "$previous" ]; then shown=1; break; fi
    previous="$now"
  fi
  sleep 0.5
done
check "the installed program shows its window with the simulated controller" test "$shown" = 1
[ "$shown" = 1 ] && cp "$work/screen.png" "$shot" && echo "screenshot: $shot"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# 4. Silent uninstall: the program goes, the house stays.
house_before="$( [ -n "$home" ] && cd "$home" && sha256sum ./*.dat)"
wine "$instdir/Uninstall.exe" /S /CurrentUser
wineserver -w
check "the uninstaller removes the programs" test ! -e "$instdir/omnivel.exe" -a ! -e "$instdir/omnivel-cli.exe"
check "the uninstaller removes the Start menu entry" test ! -e "$link"
check "the uninstaller leaves the user's house as it was" bash -c "[ -n '$home' ] && cd '$home' && [ \"\$(sha256sum ./*.dat)\" = '$house_before' ]"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
