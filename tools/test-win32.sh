#!/usr/bin/env bash
# Runs the Windows build's unit tests (tools/build-win32.sh builds them) under Wine, on an X
# display of their own (Xvfb) so that nothing Wine shows reaches the user's desktop. Exit status:
# ctest's (0 when every test passes).
#
#   tools/test-win32.sh [ctest arguments...]      # e.g. -R TextCoding
#
#   VELMOOR_WIN32_BUILD   build folder (default <checkout>/build-win32)
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMOOR_WIN32_BUILD:-$root/build-win32}"
wine_dir="$build/wine"
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "test-win32: no Windows build in $build: run tools/build-win32.sh first" >&2
  exit 2
fi

xvfb_pid=""
cleanup() {
  "$root/tools/wine-run.sh" "$wine_dir" --stop
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# A free display number: no socket and no lock file of another server.
if command -v Xvfb >/dev/null; then
  for n in $(seq 90 160); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$build/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      break
    fi
    xvfb_pid=""   # another server took the number first
  done
  [ -n "$xvfb_pid" ] || { echo "test-win32: could not start an Xvfb" >&2; exit 2; }
else
  echo "test-win32: no Xvfb: running without a display" >&2
  unset DISPLAY
fi

started=$SECONDS
# The prefix and its Wine server first, detached (tools/wine-run.sh says why).
if ! "$root/tools/wine-run.sh" "$wine_dir" --start; then
  echo "test-win32: Wine did not start; see $wine_dir/wine.log" >&2
  exit 2
fi
echo "test-win32: Wine ready after $((SECONDS - started)) s"
ctest --test-dir "$build" --output-on-failure -j2 "$@"
status=$?
echo "test-win32: $((SECONDS - started)) s, ctest exit status $status"
exit $status
