#!/bin/sh
# The checks of scripts/hid-rig.sh, run by busybox sh inside the qemu guest as root. Each
# check prints "rig: ok NAME" or "rig: FAIL NAME" (with what the program said); the last line
# is "rig: N passed, M failed". Every wait is bounded.
export PATH=/bin:/sbin:/opt/omnivel
export HOME=/root XDG_RUNTIME_DIR=/run/user/0 XDG_CONFIG_HOME=/tmp/config
export OMNIVEL_CONFIG_DIR=/rig/house
# The sanitizers of a test build: leaks are the unit tests' business, not the rig's.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" /tmp/rig-home
chmod 700 "$XDG_RUNTIME_DIR"
chown 1000:1000 /tmp/rig-home
chmod -R a+rwX /rig/house

passed=0
failed=0
out=/tmp/out
pass() { passed=$((passed + 1)); echo "rig: ok   $1"; }
fail() {
  failed=$((failed + 1))
  echo "rig: FAIL $1"
  [ -f "$out" ] && sed 's/^/rig:      | /' "$out" | tail -n 15
}
check() { # NAME COMMAND...: passes when the command does
  name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
# Waits at most SECONDS for COMMAND to succeed.
wait_for() {
  limit=$(( $1 * 10 ))
  shift
  i=0
  until "$@"; do
    i=$((i + 1))
    [ "$i" -ge "$limit" ] && return 1
    sleep 0.1
  done
}
# omnivel-cli with a bound: a program that hangs fails the check instead of the rig.
cli() { timeout 60 omnivel-cli "$@" >"$out" 2>&1; }
cli_exit() { # EXPECTED_EXIT PATTERN ARGS...: the exit code and a line of the output
  expected=$1
  pattern=$2
  shift 2
  cli "$@"
  code=$?
  echo "(exit $code)" >>"$out"
  [ "$code" -eq "$expected" ] && grep -q -- "$pattern" "$out"
}
as_rig() { # the user rig (groups rig and omnivel), not root
  timeout 60 setpriv.real --reuid=1000 --regid=1000 --groups=1000,990 env HOME=/tmp/rig-home \
    XDG_RUNTIME_DIR= XDG_CONFIG_HOME=/tmp/rig-home/.config "$@"
}

responder_log=/tmp/responder.log
trace=/tmp/trace
control=/tmp/responder.ctl
mkfifo "$control"
responder_pid=
start_responder() { # MODE
  : >"$responder_log"
  omnivel-rig-responder --mode "$1" --control "$control" --trace "$trace" >>"$responder_log" 2>&1 &
  responder_pid=$!
}
said() { grep -q -- "$1" "$responder_log"; }
hidraw_node() { ls /dev/hidraw* 2>/dev/null | head -n1; }
node_present() { [ -n "$(hidraw_node)" ]; }
node_gone() { [ -z "$(hidraw_node)" ]; }
tell() { echo "$1" >"$control"; }

# The boot loader, as a controller whose update was cut off leaves it.
start_responder bootloader
if wait_for 30 node_present; then pass "the gadget is a hidraw node ($(hidraw_node))"; else fail "the gadget is a hidraw node"; fi
check "status of the boot loader asks for a firmware update" cli_exit 0 "needs a firmware update to 2.0" controller status

# The firmware update by the program itself, which starts it when it finds the boot loader.
# It starts before udev's daemon, as early in a boot, and takes the daemon up once it runs.
update_done() { said "clock set (0x0802)"; }
gui_said() { grep -q -- "$1" /tmp/gui.log; }
OMNIVEL_RIG_DEMO_FLASH=1 QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="omnivel.device.info=true;omnivel.update.info=true" \
  omnivel >/tmp/gui.log 2>&1 &
gui_pid=$!
check "the program polls while there is no udev daemon" wait_for 60 gui_said "no udev daemon"
# udev's daemon with only the rules we give it; nodes stay root 0600 until a rule says else.
udevd_up() { [ -S /run/udev/control ]; }
systemd-udevd --daemon >/tmp/udevd.log 2>&1
check "systemd-udevd runs" wait_for 20 udevd_up
udevadm monitor --udev --subsystem-match=hidraw >/tmp/monitor.log 2>&1 &
check "the program takes up the udev daemon that started after it" wait_for 30 gui_said "the udev daemon is running now"
if wait_for 150 update_done && said "plugged in as 0x0802 version 0x0200" && gui_said "erased" \
   && gui_said "every page read back equal"; then
  pass "firmware update from the boot loader (0x0801) to the application (0x0802)"
else
  cp "$responder_log" "$out"
  tail -n 10 /tmp/gui.log >>"$out"
  fail "firmware update from the boot loader (0x0801) to the application (0x0802)"
fi
gui_gone() { ! kill -0 "$gui_pid" 2>/dev/null; }
kill -TERM "$gui_pid" 2>/dev/null
wait_for 30 gui_gone || kill -KILL "$gui_pid" 2>/dev/null
wait "$gui_pid" 2>/dev/null

check "status: connected, clock set, address read" cli_exit 0 "connected, clock set, address 0x123456" controller status
check "status names the product and firmware 2.0" grep -q "product id 2050, firmware 2.0" "$out"
check "verify: a new controller differs from the house" cli_exit 1 "differs:" controller verify
check "send" cli_exit 0 "configuration sent" controller send
check "verify after the send" cli_exit 0 "the controller holds the configuration" controller verify
check "run-scene" cli_exit 0 "scene 2 executed" controller run-scene 2
check "run-scene reaches the controller" said "scene "
check "switch" cli_exit 0 "switched" controller switch 1 1 on
check "switch reaches the controller" said "switch "

# An unplug in the middle of a send (twenty reports on: in its writes, as it sends today),
# and the controller plugged in again.
: >/tmp/monitor.log
tell "faults unplug-after=20"
wait_for 10 said "faults unplug-after=20"
check "a send cut off by an unplug ends and says the controller stopped answering" cli_exit 3 "the controller stopped answering" controller send
removed() { grep -q "remove.*hidraw" /tmp/monitor.log; }
added() { grep -q "add.*hidraw" /tmp/monitor.log; }
check "the udev monitor saw the unplug" wait_for 10 removed
tell plug
check "the udev monitor saw it come back" wait_for 30 added
wait_for 30 node_present
check "send after the re-plug" cli_exit 0 "configuration sent" controller send
check "verify after the re-plug" cli_exit 0 "the controller holds the configuration" controller verify

# A controller that stays plugged in but takes no reports (the responder stopped): the
# program says so and ends well within its bound instead of trying again and again.
hung_named() {
  started=$(cut -d. -f1 /proc/uptime)
  cli_exit 3 "The Omnivel is connected but does not answer" controller status
  named=$?
  took=$(( $(cut -d. -f1 /proc/uptime) - started ))
  echo "(took $took s)" >>"$out"
  [ "$named" -eq 0 ] && [ "$took" -lt 40 ]
}
kill -STOP "$responder_pid"
check "a hung controller is named" hung_named
# The program started on it: it names the controller as not answering and leaves it for a
# pause (its message waits for the user meanwhile), not re-opened on every pass; a signal
# still ends the program.
: >/tmp/gui.log
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="omnivel.device.info=true" omnivel >/tmp/gui.log 2>&1 &
gui_pid=$!
paused() { wait_for 90 gui_said "does not answer again in 1000 ms"; r=$?; grep '^omnivel' /tmp/gui.log >"$out"; return $r; }
check "the program names a hung controller and tries it again after a pause" paused
# Re-opened on every pass (each 100 ms), it would be lost again and again within these 3 s.
sleep 3
losses=$(grep -c 'link lost' /tmp/gui.log)
check "the program did not re-open it meanwhile ($losses loss in 3 s)" [ "$losses" -eq 1 ]
kill -TERM "$gui_pid" 2>/dev/null
check "a signal ends the program while the controller hangs" wait_for 30 gui_gone
kill -KILL "$gui_pid" 2>/dev/null
wait "$gui_pid" 2>/dev/null
kill -CONT "$responder_pid"
# It answers again: the stale requests it took meanwhile are answered and dropped.
check "status once it answers again" cli_exit 0 "connected, clock set" controller status

# Access without a seat: a user without root, before and after the group rule.
rig_out=/tmp/rig-home/out
rig_cli() { # EXPECTED_EXIT PATTERN ARGS...: omnivel-cli as the user rig
  expected=$1
  pattern=$2
  shift 2
  as_rig omnivel-cli "$@" >"$rig_out" 2>&1
  code=$?
  cp "$rig_out" "$out"
  echo "(exit $code)" >>"$out"
  [ "$code" -eq "$expected" ] && grep -q -- "$pattern" "$out"
}
node_mode() { stat -c '%u:%g %a' "$(hidraw_node)"; }
check "the node is root's only ($(node_mode))" [ "$(node_mode)" = "0:0 600" ]
check "a user without access: cannot be opened" rig_cli 3 "cannot be opened" controller status
cp /rig/71-omnivel-group.rules /etc/udev/rules.d/
udevadm control --reload
udevadm trigger --action=add --subsystem-match=hidraw
udevadm settle --timeout=30
check "the group rule gives the node to the group omnivel ($(node_mode))" [ "$(node_mode)" = "0:990 660" ]
check "with the group rule the same user talks to it" rig_cli 0 "connected, clock set" controller status

kill -TERM "$responder_pid" 2>/dev/null
echo "rig: $passed passed, $failed failed"
