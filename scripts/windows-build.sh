#!/usr/bin/env bash
# Cross-builds Omnivel for 64-bit Windows on Debian and packs it: build/windows/omnivel-VERSION-win64.exe
# (an NSIS installer) and build/windows/omnivel-VERSION-win64.zip (a portable folder).
#
# Qt, hidapi, libmosquitto and GoogleTest are built once from Debian's sources into a cache outside
# the tree (OMNIVEL_WINDOWS_CACHE, default ~/.cache/omnivel/windows) and reused while their version
# and options stay the same. The first run spends most of its time on Qt.
#
#   scripts/windows-build.sh [--deps-only]
#   JOBS=N  parallel jobs (default: the number of cores)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${OMNIVEL_WINDOWS_CACHE:-$HOME/.cache/omnivel/windows}"
jobs="${JOBS:-$(nproc)}"
deps_only=0
[ "${1:-}" = "--deps-only" ] && deps_only=1

"$root/scripts/install-deps-windows.sh"

triplet=x86_64-w64-mingw32
toolchain_src="$root/cmake/windows/mingw-w64.cmake"
mkdir -p "$cache"

log() { printf '== %s\n' "$*"; }

# The Debian source of PKG, unpacked with its patches into DIR (once).
debian_source() {
  local pkg="$1" dir="$2"
  [ -f "$dir/.unpacked" ] && return 0
  rm -rf "$dir" "$dir.dl"
  mkdir -p "$dir.dl"
  (cd "$dir.dl" && apt-get source --download-only -qq "$pkg" 2>/dev/null)
  # apt has checked the files against the archive's signed index; dpkg-source's own signature
  # warnings (no Debian keyring here) say nothing more.
  dpkg-source -x "$dir.dl"/*.dsc "$dir" >"$dir.dl.log" 2>&1 || { cat "$dir.dl.log"; exit 1; }
  rm -rf "$dir.dl" "$dir.dl.log"
  touch "$dir/.unpacked"
}

source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }

hash_of() { printf '%s\n' "$@" | cat - "$toolchain_src" | sha256sum | cut -c1-12; }

# ---- Qt ----------------------------------------------------------------------------------------
qt_version="$(source_version qt6-base)"
qt_options=(
  -release -shared -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-pkg-config
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
  -no-feature-sql -no-feature-printsupport -no-feature-concurrent -no-feature-vulkan
  # Debian's +dfsg source has the wintab headers removed; its cross patch would build
  # androiddeployqt for the target.
  -no-feature-tabletevent -no-feature-androiddeployqt
)
qt_options_text="${qt_options[*]}"
qt_prefix="$cache/qt-${qt_version%%+*}-mingw-$(hash_of "$qt_version" "$qt_options_text")"
qt_toolchain="$qt_prefix/toolchain/mingw-w64.cmake"

if [ ! -f "$qt_prefix/.complete" ]; then
  log "Building Qt $qt_version for mingw into $qt_prefix (once)"
  rm -rf "$qt_prefix"
  mkdir -p "$qt_prefix/toolchain"
  # Qt's qt.toolchain.cmake keeps the path of the toolchain it was built with: give it a copy
  # that lives as long as this Qt does.
  cp "$toolchain_src" "$qt_toolchain"
  src="$cache/src/qt6-base-$qt_version"
  debian_source qt6-base "$src"
  build="$cache/build/$(basename "$qt_prefix")"
  rm -rf "$build"; mkdir -p "$build"
  (cd "$build" && "$src/configure" -prefix "$qt_prefix" "${qt_options[@]}" -- \
      -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$build/configure.log" 2>&1) \
    || { tail -40 "$build/configure.log"; exit 1; }
  cmake --build "$build" --parallel "$jobs" >"$build/build.log" 2>&1 \
    || { tail -40 "$build/build.log"; exit 1; }
  cmake --install "$build" >"$build/install.log" 2>&1 || { tail -20 "$build/install.log"; exit 1; }
  rm -rf "$build"
  touch "$qt_prefix/.complete"
fi
log "Qt: $qt_prefix"

# ---- hidapi, libmosquitto, GoogleTest --------------------------------------------------------------
hidapi_version="$(source_version hidapi)"
mosquitto_version="$(source_version mosquitto)"
gtest_version="$(dpkg-query -W -f='${Version}' googletest)"
# The bridge needs the client library alone. No TLS: Debian has no OpenSSL for mingw, so the
# Windows bridge has no --cafile. Threading for the tests' listening client (mosquitto_loop_start),
# on mingw's own winpthreads instead of the prebuilt pthreads-win32 its CMake file expects in C:\.
mosquitto_options=(
  -DWITH_TLS=OFF -DWITH_BROKER=OFF -DWITH_APPS=OFF -DWITH_CLIENTS=OFF -DWITH_PLUGINS=OFF
  -DDOCUMENTATION=OFF -DWITH_LIB_CPP=OFF -DWITH_CJSON=OFF -DWITH_THREADING=ON -DWITH_STATIC_LIBRARIES=OFF
)
mosquitto_patch='s|set (PTHREAD_LIBRARIES C:\\\\pthreads\\\\Pre-built.2\\\\lib\\\\x[0-9]*\\\\pthreadVC2.lib)|set (PTHREAD_LIBRARIES pthread)|; s|set (PTHREAD_INCLUDE_DIR C:\\\\pthreads\\\\Pre-built.2\\\\include)|set (PTHREAD_INCLUDE_DIR "")|'
libs_prefix="$cache/libs-mingw-$(hash_of "$hidapi_version" "$mosquitto_version" "$gtest_version" "${mosquitto_options[*]}" "$mosquitto_patch")"
cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX="$libs_prefix")

if [ ! -f "$libs_prefix/.complete" ]; then
  log "Building hidapi $hidapi_version, libmosquitto $mosquitto_version and GoogleTest for mingw into $libs_prefix"
  rm -rf "$libs_prefix"
  build="$cache/build/$(basename "$libs_prefix")"
  rm -rf "$build"; mkdir -p "$build"

  src="$cache/src/hidapi-$hidapi_version"
  debian_source hidapi "$src"
  cmake -S "$src" -B "$build/hidapi" "${cross_cmake[@]}" -DBUILD_SHARED_LIBS=ON >"$build/hidapi.log" 2>&1 \
    && cmake --build "$build/hidapi" --parallel "$jobs" >>"$build/hidapi.log" 2>&1 \
    && cmake --install "$build/hidapi" >>"$build/hidapi.log" 2>&1 \
    || { tail -30 "$build/hidapi.log"; exit 1; }

  src="$cache/src/mosquitto-$mosquitto_version"
  debian_source mosquitto "$src"
  sed -i "$mosquitto_patch" "$src/CMakeLists.txt"
  grep -q 'PTHREAD_LIBRARIES pthread)' "$src/CMakeLists.txt" || { echo "mosquitto's thread library could not be set"; exit 1; }
  cmake -S "$src" -B "$build/mosquitto" "${cross_cmake[@]}" "${mosquitto_options[@]}" >"$build/mosquitto.log" 2>&1 \
    && cmake --build "$build/mosquitto" --parallel "$jobs" >>"$build/mosquitto.log" 2>&1 \
    && cmake --install "$build/mosquitto" >>"$build/mosquitto.log" 2>&1 \
    || { tail -30 "$build/mosquitto.log"; exit 1; }
  # Its install copies the DLL but not the import library the linker needs.
  implib="$(find "$build/mosquitto" -name 'libmosquitto.dll.a' | head -1)"
  [ -n "$implib" ] || { echo "libmosquitto's import library was not built"; exit 1; }
  install -m 644 "$implib" "$libs_prefix/lib/libmosquitto.dll.a"

  cmake -S /usr/src/googletest -B "$build/googletest" "${cross_cmake[@]}" -DBUILD_SHARED_LIBS=OFF \
      -Dgtest_disable_pthreads=OFF >"$build/googletest.log" 2>&1 \
    && cmake --build "$build/googletest" --parallel "$jobs" >>"$build/googletest.log" 2>&1 \
    && cmake --install "$build/googletest" >>"$build/googletest.log" 2>&1 \
    || { tail -30 "$build/googletest.log"; exit 1; }

  rm -rf "$build"
  touch "$libs_prefix/.complete"
fi
log "Libraries: $libs_prefix"

# Where the pieces are, for configuring by hand against this cache.
cat >"$cache/READY.new" <<READY
# Qt and the libraries cross-built for mingw-w64 (x86_64-w64-mingw32, posix threads).
QT_PREFIX=$qt_prefix
QT_TOOLCHAIN=$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake
MINGW_TOOLCHAIN=$qt_toolchain
HIDAPI_PREFIX=$libs_prefix
MOSQUITTO_PREFIX=$libs_prefix
GTEST_PREFIX=$libs_prefix
# Configure a tree (its cmake/windows/toolchain.cmake is chain-loaded by Qt's toolchain file):
#   cmake -S . -B build/windows/build -G Ninja -DCMAKE_BUILD_TYPE=Release \\
#     -DCMAKE_TOOLCHAIN_FILE=$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake \\
#     -DQT_CHAINLOAD_TOOLCHAIN_FILE=\$PWD/cmake/windows/toolchain.cmake \\
#     -DOMNIVEL_WINDOWS_LIBS=$libs_prefix -DOMNIVEL_WINEPREFIX=\$PWD/build/windows/wine \\
#     -DOMNIVEL_BUILD_BENCH=OFF -DOMNIVEL_BUILD_FULL=OFF
READY
mv "$cache/READY.new" "$cache/READY"

if [ "$deps_only" = 1 ]; then
  exit 0
fi

# ---- the project -----------------------------------------------------------------------------------
out="$root/build/windows"
build="$out/build"
wineprefix="$out/wine"
log "Building Omnivel for Windows in $build"
"$root/scripts/windows-wine-prefix.sh" "$wineprefix"
# A build configured against another Qt or other libraries keeps their paths in its cache.
deps_stamp="$qt_prefix $libs_prefix"
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/.omnivel-deps" 2>/dev/null)" != "$deps_stamp" ]; then
  rm -rf "$build"
fi
mkdir -p "$build"
echo "$deps_stamp" >"$build/.omnivel-deps"
# The folders of the DLLs the programs need, for running them under wine (windows-test.sh).
echo "$qt_prefix/bin:$libs_prefix/bin:/usr/lib/gcc/$triplet/12-posix:/usr/$triplet/lib" >"$out/wine-dlls"
# The manual the packages carry: built on Linux (its screenshots are the screenshot tool's), taken
# from a build that has it (scripts/test.sh's, or OMNIVEL_MANUAL=DIR), else built here.
manual="${OMNIVEL_MANUAL:-}"
if [ -z "$manual" ]; then
  for candidate in "$root/build/test/docs/manual" "$root/build/release/docs/manual" "$out/manual-host/docs/manual"; do
    if [ -f "$candidate/en.html" ] && [ -f "$candidate/nl.html" ]; then
      manual="$candidate"
      break
    fi
  done
fi
if [ -z "$manual" ]; then
  log "Building the manual (on Linux) in $out/manual-host"
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$out/manual-host" -DCMAKE_BUILD_TYPE=Release -DOMNIVEL_BUILD_TESTS=OFF \
    -DOMNIVEL_BUILD_BENCH=OFF >"$out/manual-host.log" 2>&1 \
    && cmake --build "$out/manual-host" --parallel "$jobs" --target omnivel-full >>"$out/manual-host.log" 2>&1 \
    || { tail -30 "$out/manual-host.log"; exit 1; }
  manual="$out/manual-host/docs/manual"
fi
log "Manual: $manual"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/windows/toolchain.cmake" \
  -DOMNIVEL_WINDOWS_LIBS="$libs_prefix" -DOMNIVEL_WINEPREFIX="$wineprefix" \
  -DOMNIVEL_BUILD_BENCH=OFF -DOMNIVEL_BUILD_FULL=OFF -DOMNIVEL_WINDOWS_MANUAL="$manual" >"$out/configure.log" 2>&1 \
  || { tail -40 "$out/configure.log"; exit 1; }
cmake --build "$build" --parallel "$jobs" >"$out/build.log" 2>&1 || { grep -A12 -m3 '^FAILED' "$out/build.log" | head -80; exit 1; }

# ---- the installer and the portable zip ------------------------------------------------------------
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
log "Packing Omnivel $version"
rm -rf "$build/_CPack_Packages" "$build"/omnivel-*-win64.*
(cd "$build" && cpack -G "NSIS;ZIP" >"$out/package.log" 2>&1) || { tail -30 "$out/package.log"; exit 1; }
for kind in exe zip; do
  mv "$build/omnivel-$version-win64.$kind" "$out/"
  log "Wrote $out/omnivel-$version-win64.$kind ($(du -h "$out/omnivel-$version-win64.$kind" | cut -f1))"
done
