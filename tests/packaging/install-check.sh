#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks that every file lands where the
# desktop, udev and man look for it: install-check.sh BUILD_DIR [full]
# ("full" when the build makes the manual and omnivel-full)
set -euo pipefail
build=$1
full=${2:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
rules=$(sed -n 's/^OMNIVEL_UDEV_RULES_DIR:PATH=//p' "$build/CMakeCache.txt")
missing=0
expect() {
  if [ ! -e "$root$1" ]; then
    echo "missing: $1"
    missing=1
  fi
}
expect "$prefix/bin/omnivel"
expect "$prefix/bin/omnivel-cli"
expect "$prefix/share/applications/omnivel.desktop"
for size in 16 24 32 48 64 128 256; do
  expect "$prefix/share/icons/hicolor/${size}x${size}/apps/omnivel.png"
done
expect "$prefix/share/icons/hicolor/scalable/apps/omnivel.svg"
expect "$prefix/share/metainfo/nl.varnholt.omnivel.metainfo.xml"
expect "$prefix/share/man/man1/omnivel.1"
expect "$prefix/share/man/man1/omnivel-cli.1"
expect "$rules/70-omnivel.rules"
expect "$rules/71-omnivel-group.rules"
# Both rules reach the controller in normal use and in its boot loader (a firmware update).
for rule in 70-omnivel.rules 71-omnivel-group.rules; do
  for product in 0802 0801; do
    grep -q "^SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"feff\", ATTRS{idProduct}==\"$product\"" "$root$rules/$rule" \
      || { echo "$rule: product $product"; missing=1; }
  done
done
grep -q 'GROUP="omnivel", MODE="0660"$' "$root$rules/71-omnivel-group.rules" || { echo "group rule"; missing=1; }
expect "$prefix/lib/systemd/user/omnivel-bridge.service"
grep -q "^ExecStart=$prefix/bin/omnivel-cli bridge --config %h/.config/omnivel/bridge.conf$" \
  "$root$prefix/lib/systemd/user/omnivel-bridge.service" || { echo "bridge unit ExecStart"; missing=1; }
if [ "$full" = full ]; then
  expect "$prefix/bin/omnivel-full"
  expect "$prefix/share/doc/omnivel/manual/en.html"
  expect "$prefix/share/doc/omnivel/manual/nl.html"
fi
desktop="$root$prefix/share/applications/omnivel.desktop"
# Filed as a utility of the household, not among the system's settings.
grep -q '^Categories=Utility;$' "$desktop" || { echo "desktop categories"; missing=1; }
# Its name and comment in each of the program's other nine languages.
for lang in nl de fr es pt it fi hu tr; do
  grep -q "^GenericName\[$lang\]=." "$desktop" || { echo "desktop GenericName[$lang]"; missing=1; }
  grep -q "^Comment\[$lang\]=." "$desktop" || { echo "desktop Comment[$lang]"; missing=1; }
done
# Nothing of the tests, benchmarks or tools is installed.
extra=$(find "$root" -type f | grep -v -e '/bin/omnivel$' -e '/bin/omnivel-cli$' -e '/bin/omnivel-full$' -e '/share/' -e '/70-omnivel.rules$' -e '/71-omnivel-group.rules$' -e '/lib/systemd/user/omnivel-bridge.service$' || true)
if [ -n "$extra" ]; then
  echo "installed but not part of the program: $extra"
  missing=1
fi
exit $missing
