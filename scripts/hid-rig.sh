#!/usr/bin/env bash
# The real HID path: Debian's kernel in qemu (TCG) with a USB HID gadget on dummy_hcd that has
# the controller's ids and report descriptor, answered by the simulated controller
# (omnivel-rig-responder). The real programs run against the kernel's /dev/hidrawN: status,
# verify, send, run-scene, switch, a firmware update from the boot loader, an unplug and
# re-plug during a send with systemd-udevd running, a hung controller, and access through
# the group rule. Prints "N passed, M failed" and exits non-zero on any failure.
#
#   scripts/hid-rig.sh [BUILD_DIR]      (default build/test, as scripts/test.sh builds it)
#
# The kernel, busybox and udev packages are downloaded and unpacked into
# ${XDG_CACHE_HOME:-~/.cache}/omnivel/hid-rig; nothing goes into the host's /boot or
# /lib/modules. OMNIVEL_RIG_TIMEOUT bounds the guest (seconds, default 300);
# OMNIVEL_RIG_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$(realpath -m "${1:-build/test}")
jobs=${OMNIVEL_RIG_JOBS:-$(nproc)}
guest_timeout=${OMNIVEL_RIG_TIMEOUT:-300}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/omnivel/hid-rig

./scripts/install-deps.sh
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The programs, from a build that may send the demo image to the rig's controller.
if ! grep -q '^OMNIVEL_RIG:BOOL=ON$' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  echo "hid-rig: configuring $build_dir with OMNIVEL_RIG=ON"
  if [ -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" -DOMNIVEL_RIG=ON >/dev/null
  else
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DOMNIVEL_RIG=ON -DOMNIVEL_BUILD_TESTS=OFF \
          -DOMNIVEL_BUILD_BENCH=OFF -DOMNIVEL_BUILD_FULL=OFF >/dev/null
  fi
fi
cmake --build "$build_dir" --parallel "$jobs" --target omnivel omnivel-cli omnivel-rig-responder omnivel-demo-config >/dev/null
cli=$build_dir/src/cli/omnivel-cli
gui=$build_dir/src/app/omnivel
responder=$build_dir/src/device/omnivel-rig-responder
demo_config=$build_dir/tools/demo/omnivel-demo-config

# The packages, downloaded once per version.
mkdir -p "$cache/debs"
kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n1)
if [ -z "$kernel_package" ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  kernel_package=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n1)
fi
[ -n "$kernel_package" ] || { echo "hid-rig: no kernel package behind linux-image-amd64"; exit 1; }
unpack() { # PACKAGE: unpacked into $cache/PACKAGE-VERSION, echoes that folder
  local package=$1 version folder
  version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
  folder=$cache/$package-$version
  if [ ! -f "$folder/.complete" ]; then
    rm -rf "$folder" "$cache/debs/$package"
    mkdir -p "$cache/debs/$package"
    (cd "$cache/debs/$package" && { apt-get download -q "$package=$version" >/dev/null 2>&1 ||
                                     { "${sudo_cmd[@]}" apt-get update -qq && apt-get download -q "$package=$version" >/dev/null; }; })
    dpkg-deb -x "$cache/debs/$package"/*.deb "$folder"
    rm -rf "$cache/debs/$package"
    touch "$folder/.complete"
  fi
  echo "$folder"
}
kernel_root=$(unpack "$kernel_package")
busybox_root=$(unpack busybox-static)
udev_root=$(unpack udev)
kernel_version=${kernel_package#linux-image-}
vmlinuz=$kernel_root/boot/vmlinuz-$kernel_version
[ -f "$vmlinuz" ] || { echo "hid-rig: $vmlinuz is missing"; exit 1; }

# The initramfs: busybox, the modules, the programs with the libraries they need.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root"/{bin,sbin,etc/udev/rules.d,modules,proc,sys,dev,tmp,run,root,rig,opt/omnivel}
cp "$busybox_root/bin/busybox" "$root/bin/busybox"
modules=(usb-common usbcore hid hid-generic usbhid udc-core dummy_hcd configfs libcomposite usb_f_hid)
for module in "${modules[@]}"; do
  file=$(find "$kernel_root/lib/modules/$kernel_version" -name "$module.ko" | head -n1)
  [ -n "$file" ] || { echo "hid-rig: the kernel has no $module.ko"; exit 1; }
  cp "$file" "$root/modules/"
done
echo "${modules[*]}" >"$root/modules/order"

copy_with_libraries() { # FILE DESTINATION: the file, stripped, and every library ldd names
  local file=$1 destination=$2 library
  mkdir -p "$(dirname "$root$destination")"
  strip --strip-debug -o "$root$destination" "$file" 2>/dev/null || cp "$file" "$root$destination"
  for library in $(ldd "$file" | awk '/=> \//{print $3} /^\t\/[^ ]+ \(/{print $1}'); do
    if [ ! -e "$root$library" ]; then
      mkdir -p "$(dirname "$root$library")"
      cp -L "$library" "$root$library"
    fi
  done
}
copy_with_libraries "$cli" /opt/omnivel/omnivel-cli
copy_with_libraries "$gui" /opt/omnivel/omnivel
copy_with_libraries "$responder" /opt/omnivel/omnivel-rig-responder
copy_with_libraries "$udev_root/bin/udevadm" /sbin/udevadm
ln -s udevadm "$root/sbin/systemd-udevd"
copy_with_libraries /usr/bin/setpriv /bin/setpriv.real
qt_plugins=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -f "$qt_plugins/platforms/libqoffscreen.so" ] || { echo "hid-rig: Qt's offscreen platform is not in $qt_plugins"; exit 1; }
copy_with_libraries "$qt_plugins/platforms/libqoffscreen.so" "$qt_plugins/platforms/libqoffscreen.so"
cp "$source_dir/packaging/71-omnivel-group.rules" "$root/rig/"
cp "$source_dir/scripts/hid-rig-guest.sh" "$root/rig/checks.sh"

# A user without root and the group of the rule; names resolved from files only.
cat >"$root/etc/passwd" <<'EOF'
root:x:0:0:root:/root:/bin/sh
rig:x:1000:1000:rig:/tmp/rig-home:/bin/sh
EOF
cat >"$root/etc/group" <<'EOF'
root:x:0:
rig:x:1000:
omnivel:x:990:rig
EOF
printf 'passwd: files\ngroup: files\nshadow: files\n' >"$root/etc/nsswitch.conf"

# The demo house, written by the program's own code.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen "$demo_config" "$root/rig/house" >/dev/null

cat >"$root/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin:/sbin:/opt/omnivel
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
for module in $(cat /modules/order); do
  insmod /modules/$module.ko || echo "rig: cannot load $module"
done
mount -t configfs configfs /sys/kernel/config
sh /rig/checks.sh
echo "rig: guest done"
sync
reboot -f
EOF
chmod 755 "$root/init" "$root/rig/checks.sh"
(cd "$root" && find . | "$root/bin/busybox" cpio -o -H newc -R 0:0 2>/dev/null) >"$work/initramfs.cpio"
echo "hid-rig: initramfs $(( $(stat -c %s "$work/initramfs.cpio") / 1048576 )) MiB, kernel $kernel_version; booting"

log=$work/serial.log
set +e
timeout --kill-after=10 "$guest_timeout" qemu-system-x86_64 -accel tcg -m 1536 -smp 2 -nodefaults -no-user-config \
  -display none -serial stdio -no-reboot -kernel "$vmlinuz" -initrd "$work/initramfs.cpio" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1" </dev/null | tr -d '\r' | tee "$log" | grep --line-buffered '^rig: '
qemu_status=${PIPESTATUS[0]}
set -e
summary=$(grep -E '^rig: [0-9]+ passed, [0-9]+ failed$' "$log" | tail -n1 | sed 's/^rig: //')
if [ "$qemu_status" -eq 124 ] || [ "$qemu_status" -eq 137 ]; then
  echo "hid-rig: the guest did not end within $guest_timeout s"
fi
if [ -z "$summary" ]; then
  echo "hid-rig: the guest gave no result; the end of its console:"
  tail -n 40 "$log"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "$summary"
failed=${summary#*passed, }
failed=${failed% failed}
[ "$failed" -eq 0 ]
