# Sourced by the scripts that drive the real window: a demo configuration in a temporary
# folder and a display, both removed on exit. The display is Xvfb where it is installed,
# else Qt's offscreen platform.
#   start_demo_display BUILD_DIR   sets $work and $display
start_demo_display() {
  work=$(mktemp -d)
  trap 'kill "${xvfb_pid:-}" "${small_xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
  QT_QPA_PLATFORM=offscreen "$1/tools/demo/omnivel-demo-config" "$work/config"
  display=
  platform=offscreen
  if command -v Xvfb >/dev/null; then
    display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    platform=xcb
    # Until the display answers (a few tries), not for a fixed time.
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X${display#:}" ] && break
      sleep 0.1
    done
  fi
}

# The program on that display, with the simulated controller keeping its memory in $work.
run_on_demo_display() {
  DISPLAY=$display QT_QPA_PLATFORM=$platform XDG_CONFIG_HOME="$work/settings" XDG_RUNTIME_DIR="$work" \
    OMNIVEL_CONFIG_DIR="$work/config" OMNIVEL_SIMULATOR=1 OMNIVEL_SIMULATOR_STATE="$work/controller.state" \
    "$@"
}

# A second display of 1280 x 1024 (the offscreen platform's screen of that size without Xvfb):
# sets $small_display and $small_platform.
start_small_display() {
  small_display=
  small_platform="offscreen:configfile=$work/small-screen.json"
  echo '{"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 1024}]}' >"$work/small-screen.json"
  if command -v Xvfb >/dev/null; then
    small_display=:$((200 + RANDOM % 100))
    Xvfb "$small_display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    small_xvfb_pid=$!
    small_platform=xcb
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X${small_display#:}" ] && break
      sleep 0.1
    done
  fi
}
