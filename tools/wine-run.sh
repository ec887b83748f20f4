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
set -Eeuo pipefail
# A step that fails ends the run before Wine does: say which, or the test shows no output at all.
trap 'echo "wine-run: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR

# Wine takes only an absolute prefix.
mkdir -p "$1/home"
dir="$(cd "$1" && pwd)"
shift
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

# Whether the prefix's server runs: its socket is in a folder named after the prefix's device and
# inode, below /tmp/.wine-<uid> (Wine) or a /tmp/wine-XXXXXX of its own (Debian's Wine).
server_runs() {
  local dev ino name
  read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX")
  name="$(printf 'server-%x-%x' "$dev" "$ino")"
  compgen -G "/tmp/.wine-$(id -u)/$name/socket" >/dev/null || compgen -G "/tmp/wine-*/$name/socket" >/dev/null
}

# The server stays a while after the last program, so a test run keeps one server. (A second
# server for the prefix would wait until the first one ends: start one only when none runs.)
# Neither it nor the prefix's services may keep the lock's descriptor: the next program would wait
# for them.
detached() { setsid -w "$@" </dev/null >>"$dir/wine.log" 2>&1 9>&-; }
# A new prefix may still be updating itself when wineboot returns (the next program then updates
# it again), and a program started meanwhile can fail: such a step is tried again.
settled() {
  local attempt
  for attempt in 1 2 3; do
    detached "$@" && return 0
    echo "wine-run: \"$*\" failed (attempt $attempt)" >>"$dir/wine.log"
    sleep 1
  done
  return 1
}
(
  flock 9
  mkdir -p "$WINEPREFIX"
  started=0
  if ! server_runs; then
    # The server does not go into the background by itself.
    setsid wineserver -p120 </dev/null >>"$dir/wine.log" 2>&1 9>&- &
    for _ in $(seq 300); do
      server_runs && break
      sleep 0.1
    done
    started=1
  fi
  # The prefix's services start with the first program of a new server and would inherit its
  # output: wineboot starts them here instead (and makes the prefix the first time).
  if [ ! -e "$WINEPREFIX/.velmoor-booted" ]; then
    settled "$wine" wineboot -u
    touch "$WINEPREFIX/.velmoor-booted"
  elif [ "$started" = 1 ]; then
    settled "$wine" wineboot
  fi
  # The tests' displays have no window manager: a window Wine leaves to one waits for it at every
  # hiding (seconds each), so Wine places the windows itself. The system's own text (message
  # boxes, menus) takes a Chinese face, as on the program's Chinese Windows: Wine's dialog face
  # is missing here and its stand-in has no Chinese.
  if [ ! -e "$WINEPREFIX/.velmoor-display" ]; then
    settled "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
    for face in Tahoma 'MS Shell Dlg'; do
      settled "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d 'WenQuanYi Zen Hei' /f
    done
    touch "$WINEPREFIX/.velmoor-display"
  fi
) 9>"$dir/.lock"

[ "${1:-}" = --start ] && exit 0
exec "$wine" "$@"
