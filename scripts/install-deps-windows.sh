#!/usr/bin/env bash
# Installs what the Windows cross-build and its tests under wine need: the mingw-w64 toolchain,
# wine, makensis, and the Debian sources of qtbase, hidapi and mosquitto (fetched by
# windows-build.sh with apt-get source, which needs a deb-src line).
# Idempotent: only what is missing is installed or added.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64
  nsis
  dpkg-dev ninja-build googletest
  fonts-liberation xvfb x11-apps x11-utils netpbm
  zip unzip python3
  mosquitto
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# apt-get source needs a deb-src entry for bookworm main. Add one in a file of its own, and only
# when no configured source already provides it.
have_src() {
  grep -rqsE '^\s*(deb-src\s|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
updated=0
if ! have_src; then
  echo "Adding a deb-src entry for bookworm main"
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/omnivel-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  [ "$updated" = 1 ] || "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
