#!/usr/bin/env bash
# Installs every Debian package the build, the run and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # the Windows program's compile check (tools/check-windows-compile.sh)
  g++-mingw-w64-x86-64-posix
  # fuzzing and sanitizer runs (tools/fuzz.sh, tools/sanitize.sh)
  clang-14 libclang-rt-14-dev
  # libraries
  libgtk-3-dev libwebkit2gtk-4.1-dev libcurl4-openssl-dev libminizip-dev zlib1g-dev
  libpugixml-dev libglib2.0-dev libcairo2-dev libpango1.0-dev libx11-dev libxext-dev
  libssl-dev glib-networking libdbusmenu-glib-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # display, screenshots and desktop tools the tests drive
  xvfb xauth x11-utils xdotool imagemagick desktop-file-utils dbus-x11 openssl python3
  # a system tray (XEmbed) and the D-Bus tray's test watcher
  trayer python3-gi
  # a window manager for the desktop tests
  openbox x11-xserver-utils
  # fonts: the skin's captions are Chinese; chat messages carry emoji
  fonts-wqy-zenhei fonts-wqy-microhei fonts-dejavu-core fonts-noto-color-emoji
  # a real browser for the agent console's end-to-end test, driven over its DevTools protocol
  chromium
  # icon theme the window and tray icons live in
  hicolor-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
