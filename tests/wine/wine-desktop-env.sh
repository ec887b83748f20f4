# Sourced by the desktop tests of the Windows build: a private Xvfb, a Wine prefix and home of the
# tests' own, Wine quiet and kept off the user's menus, its server started detached beforehand.
# Window helpers (wait_for, window_id, geometry, near, viewable, check ...) come from the Linux
# desktop tests' tests/desktop/xvfb-env.sh and work on Wine's X windows as they are.
#
#   source tests/wine/wine-desktop-env.sh
#   wine_skip_unless_built <program.exe>         # exits 77 (skipped) while it is not built
#   trap wine_desktop_cleanup EXIT
#   wine_desktop_start [--compositor] [--tray] [--fresh-prefix] || exit 1
#   wine_start <program.exe> [arguments...]      # sets APP_PID
#   portal_start                                 # the demo portal; sets VELMOOR_PORTAL
#
#   WINE_DESKTOP_DIR   the Wine folder (prefix and home) to use; by default one in WORK, which the
#                      first start fills (about 15 s). A build passes a folder of its own so that
#                      only its first test pays for that. Desktop tests of one folder run one at
#                      a time: its Wine server belongs to one display.

WINE_ENV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../desktop/xvfb-env.sh
source "$WINE_ENV_ROOT/tests/desktop/xvfb-env.sh"

# wine_skip_unless_built <program.exe>: ends the test as skipped (77) while the build has no
# such program yet.
wine_skip_unless_built() {
  if [ ! -f "$1" ]; then
    echo "SKIPPED: $1 is not built yet (the Windows program comes with its backend)"
    exit 77
  fi
}

# wine_desktop_start [--compositor] [--tray] [--fresh-prefix]: DISPLAY on a fresh Xvfb, optionally
# a compositing manager (partial alpha of layered windows is blended only with one) and an X11
# system tray (the program's notification icon docks there instead of Wine's own tray window);
# Wine ready to run, in a prefix of WORK's own with --fresh-prefix (no trace of earlier tests).
wine_desktop_start() {
  local compositor=0 tray=0 fresh=0 arg
  for arg in "$@"; do
    case "$arg" in
      --compositor) compositor=1 ;;
      --tray) tray=1 ;;
      --fresh-prefix) fresh=1 ;;
      *) echo "wine_desktop_start: unknown option $arg" >&2; return 2 ;;
    esac
  done
  desktop_start || return 1
  WINE_DIR="${WINE_DESKTOP_DIR:-$WORK/wine}"
  [ "$fresh" = 1 ] && WINE_DIR=$WORK/wine
  mkdir -p "$WINE_DIR"
  # The same prefix and home tools/wine-run.sh gives the programs it starts.
  export WINEPREFIX="$WINE_DIR/prefix" HOME="$WINE_DIR/home" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d"
  # A server left from an earlier test would still talk to that test's display.
  "$WINE_ENV_ROOT/tools/wine-run.sh" "$WINE_DIR" --stop
  if [ "$compositor" = 1 ]; then
    command -v xcompmgr >/dev/null || { echo "FAILED: xcompmgr is missing (tools/build-win32.sh installs it)"; return 1; }
    xcompmgr >"$WORK/xcompmgr.log" 2>&1 &
    WINE_HELPER_PIDS+=($!)
  fi
  if [ "$tray" = 1 ]; then
    command -v trayer >/dev/null || { echo "FAILED: trayer is missing (tools/build-win32.sh installs it)"; return 1; }
    trayer --edge bottom --align right --widthtype request --height 32 >"$WORK/trayer.log" 2>&1 &
    WINE_HELPER_PIDS+=($!)
    wait_for 10 tray_present || { echo "FAILED: the system tray did not start"; return 1; }
  fi
  if ! "$WINE_ENV_ROOT/tools/wine-run.sh" "$WINE_DIR" --start; then
    echo "FAILED: Wine did not start; see $WINE_DIR/wine.log"
    return 1
  fi
}

# portal_start: the demo portal on a free loopback port, its usage reports as JSON lines in
# WORK/reports.jsonl; VELMOOR_PORTAL points the programs started afterwards at it.
portal_start() {
  python3 "$WINE_ENV_ROOT/tools/demo-portal/portal.py" --port 0 --quiet --chat-store :memory: \
    --log "$WORK/reports.jsonl" 2>"$WORK/portal.err" &
  WINE_HELPER_PIDS+=($!)
  wait_for 20 grep -q 'serving http' "$WORK/portal.err" || { echo "FAILED: the demo portal did not start"; return 1; }
  VELMOOR_PORTAL=$(sed -n 's/.*serving \(http[^ ]*\).*/\1/p' "$WORK/portal.err" | head -n 1)
  export VELMOOR_PORTAL
}

# report_received <event> <uid>: whether the portal logged a report of that event and user id with
# a signature it accepted.
report_received() {
  python3 - "$WORK/reports.jsonl" "$1" "$2" <<'PY'
import json, sys
path, event, uid = sys.argv[1:]
with open(path, encoding="utf-8") as log:
    records = [json.loads(line) for line in log if line.strip()]
sys.exit(0 if any(r.get("kind") == "report" and r.get("valid") and r.get("fields", {}).get("event") == event
                  and r["fields"].get("uid") == uid for r in records) else 1)
PY
}

# Whether the system tray's window is up.
tray_present() { [ -n "$(window_search --class trayer 2>/dev/null | head -n 1)" ]; }

# wine_start <program.exe> [arguments...]: the program under Wine in the background; APP_PID is
# Wine's process for it (its exit status is the program's), its output goes to WORK/app.log.
wine_start() {
  "$WINE_ENV_ROOT/tools/wine-run.sh" "$WINE_DIR" "$@" >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
}

# wine_window <title> [class]: the id of a viewable window with exactly that title (and, given a
# class, that WM_CLASS, which Wine sets to the program's file name), "" when there is none.
wine_window() {
  local id
  for id in $(window_search --onlyvisible --name "^$1\$" 2>/dev/null); do
    if [ -z "${2:-}" ] || xprop -id "$id" WM_CLASS 2>/dev/null | grep -qiF "\"$2\""; then
      echo "$id"
      return 0
    fi
  done
}
wine_window_shown() { [ -n "$(wine_window "$@")" ]; }

# wait_wine_window <seconds> <title> [class]: WINDOW is the window's id once it is viewable.
wait_wine_window() {
  local limit=$1; shift
  wait_for "$limit" wine_window_shown "$@" || return 1
  WINDOW=$(wine_window "$@")
  [ -n "$WINDOW" ]
}

# screenshot <file.png> [window id]: the screen, or one window, as a PNG (for a failure's record).
screenshot() {
  if [ -n "${2:-}" ]; then
    import -window "$2" "$1" 2>/dev/null
  else
    import -window root "$1" 2>/dev/null
  fi
}

# wine_desktop_cleanup: the program, the helpers, the Wine server, the display and WORK.
wine_desktop_cleanup() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${WINE_DIR:-}" ] && "$WINE_ENV_ROOT/tools/wine-run.sh" "$WINE_DIR" --stop
  local pid
  for pid in "${WINE_HELPER_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
  done
  APP_PID=
  desktop_cleanup
}

WINE_HELPER_PIDS=()
