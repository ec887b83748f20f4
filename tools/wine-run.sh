#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the Windows build's test launcher
# (CMAKE_CROSSCOMPILING_EMULATOR, see cmake/Win32.cmake).
#
#   tools/wine-run.sh <wine folder> <program.exe> [arguments...]
#   tools/wine-run.sh <wine folder> --start         # prepares the prefix, starts its Wine server
#   tools/wine-run.sh <wine folder> --stop          # ends the prefix's Wine server
#
# The Wine prefix and the home Wine sees live in <wine folder>, so Wine neither reads nor writes
# the user's own (it would link the prefix's Documents to the real home and add menu entries).
# The Wine server and the prefix's start-up run detached from the caller before the program: a
# server started by the first program would inherit ctest's output pipes and keep ctest waiting.
set -euo pipefail

dir="$1"
shift
mkdir -p "$dir/home"
export WINEPREFIX="$dir/prefix"
export HOME="$dir/home"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

wine="${VELMOOR_WINE:-}"
if [ -z "$wine" ]; then
  for candidate in wine64 /usr/lib/wine/wine64 /usr/lib/wine64/wine64 wine; do
    if command -v "$candidate" >/dev/null; then
      wine="$(command -v "$candidate")"
      break
    fi
  done
fi
[ -n "$wine" ] || { echo "wine-run: no wine64 found (tools/build-win32.sh installs it)" >&2; exit 2; }

if [ "${1:-}" = --stop ]; then
  wineserver -k 2>/dev/null || true
  exit 0
fi

# The server stays a while after the last program, so a test run keeps one server.
detached() { setsid -w "$@" </dev/null >>"$dir/wine.log" 2>&1; }
(
  flock 9
  detached wineserver -p120 || true
  if [ ! -e "$WINEPREFIX/.velmoor-booted" ]; then
    detached "$wine" wineboot -u
    touch "$WINEPREFIX/.velmoor-booted"
  fi
) 9>"$dir/.lock"

[ "${1:-}" = --start ] && exit 0
exec "$wine" "$@"
