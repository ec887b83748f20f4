#!/usr/bin/env bash
# The launcher's tray on a real X server: first on a D-Bus tray (a StatusNotifierWatcher of the
# test's own on the session bus), then on an X11 system tray (trayer) with no watcher.
# Run inside a private session bus: dbus-run-session -- tray_desktop_test.sh <velmoor> [artifacts]
set -u
program=$1
artifacts=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# Debian's Python, which has the GObject bindings (python3-gi).
host="/usr/bin/python3 $here/tray_host.py"
. "$here/xvfb-env.sh"
WATCHER_PID=
TRAYER_PID=
cleanup() {
  [ -n "$WATCHER_PID" ] && kill "$WATCHER_PID" 2>/dev/null
  [ -n "$TRAYER_PID" ] && kill "$TRAYER_PID" 2>/dev/null
  desktop_cleanup
}
trap cleanup EXIT
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "needs a session bus (dbus-run-session)" >&2; exit 1; }
desktop_start || exit 1
[ -n "$artifacts" ] && mkdir -p "$artifacts"

shot() { [ -n "$artifacts" ] && import -window root "$artifacts/$1.png"; }

app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor"
ini=$app/static.ini
setting() { sed -n "s/^$1=//p" "$ini" | head -n 1; }
# The installed copy (no self-installation) on a later start, closing into the tray.
printf '[tavu]\ninner=1\nstart=1\nCloseType=1\n' >"$ini"

start_app() {  # arguments...
  ( cd "$app" && exec ./velmoor "$@" ) >"$WORK/app.log" 2>&1 &
  APP_PID=$!
}
app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
start_watcher() {
  $host watcher "$WORK/items" >"$WORK/watcher.log" 2>&1 &
  WATCHER_PID=$!
  wait_for 10 test -e "$WORK/items"
}
stop_watcher() { kill "$WATCHER_PID"; wait "$WATCHER_PID" 2>/dev/null; WATCHER_PID=; }
item() { head -n 1 "$WORK/items"; }
has_item() { test -s "$WORK/items"; }
box_shown() { is_mapped "$1"; }

# 1. The D-Bus tray.
start_watcher
start_app -hh
check "the item registers with the watcher" wait_for 20 has_item
svc=$(item)
check "title OrvelVelmoor" test "$($host get "$svc" Title)" = OrvelVelmoor
check "tooltip OrvelVelmoor" test "$($host get "$svc" ToolTip)" = OrvelVelmoor
check "icon pixmap 32x32 ARGB" grep -qx '32x32 4096' <<<"$($host get "$svc" IconPixmap)"
check "status Active" test "$($host get "$svc" Status)" = Active
check "no icon name while the icon theme lacks the icon" test -z "$($host get "$svc" IconName)"
check "the menu holds the four items in order" \
  test "$($host menu "$svc" | tr '\n' '|')" = '隐藏/显示(F10)|清除缓存|设置|退出|'
check "hidden start maps nothing" is_unmapped OrvelVelmoor
$host activate "$svc"
check "Activate restores the hidden launcher" wait_for 20 is_mapped OrvelVelmoor
$host click "$svc" '隐藏/显示(F10)'
check "hide/show hides the launcher" wait_for 10 is_unmapped OrvelVelmoor
$host click "$svc" '隐藏/显示(F10)'
check "hide/show shows it again" wait_for 10 is_mapped OrvelVelmoor
$host click "$svc" '设置'
sleep 1
check "settings leaves the program running" kill -0 "$APP_PID"
$host click "$svc" '清除缓存'
check "clear cache reports 清除提示" wait_for 30 box_shown 清除提示
shot tray-clear-cache
box=$(window_id 清除提示)
[ -n "$box" ] && xdotool windowfocus --sync "$box" key Return
check "Enter closes the report" wait_for 10 is_unmapped 清除提示
xdotool key F10
check "the launcher hides" wait_for 10 is_unmapped OrvelVelmoor
$host click "$svc" '退出'
check "exit ends the program although the close only hides" wait_for 20 app_ended
wait "$APP_PID"
check "exit code 0" test $? -eq 0
APP_PID=
check "the item leaves the watcher" wait_for 10 test ! -s "$WORK/items"
check "CloseType kept" test "$(setting CloseType)" = 1
stop_watcher

# 2. The X11 system tray, no watcher.
start_trayer() {
  trayer --edge top --align right --widthtype request --height 32 --SetDockType false --transparent false \
    >>"$WORK/trayer.log" 2>&1 &
  TRAYER_PID=$!
}
tray_manager() { window_search --class trayer >/dev/null; }
# The tray is a separate program: if it dies at its start, one more try, and its own words on failure.
start_trayer
if ! wait_for 30 tray_manager && ! kill -0 "$TRAYER_PID" 2>/dev/null; then
  echo "trayer ended early; once more" >&2
  start_trayer
fi
icon_window() { window_search --classname velmoor 2>/dev/null | while read -r w; do
  xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$w"; done | head -n 1; }
embedded() { [ -n "$(icon_window)" ]; }
menu_shown() {  # a pop-up menu window of the program is mapped
  local w
  for w in $(window_search --onlyvisible --classname velmoor 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU && return 0
  done
  return 1
}
xembed_checks() {
start_app -hh
check "the icon embeds in the system tray" wait_for 20 embedded
icon=$(icon_window)
shot tray-xembed
xdotool mousemove --window "$icon" 8 8 click 1
sleep 1
check "a single click does nothing" is_unmapped OrvelVelmoor
xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 60 1
check "double-click restores the launcher" wait_for 20 is_mapped OrvelVelmoor
check "no menu before the right click" test "$(menu_shown && echo shown)" = ""
xdotool mousemove --window "$icon" 8 8 click 3
check "right click shows the menu" wait_for 10 menu_shown
sleep 0.5
shot tray-menu
xdotool key Down Return
check "the menu's hide/show hides the launcher" wait_for 10 is_unmapped OrvelVelmoor
check "and the menu closes" wait_for 10 eval '! menu_shown'
xdotool mousemove --window "$icon" 8 8 click 3
wait_for 10 menu_shown
xdotool key Up Return
check "the menu's exit ends the program" wait_for 20 app_ended
}
# A machine where no X11 system tray can run at all says so loudly and goes on with the D-Bus
# tray, which is what today's desktops show; a tray that runs gets every check.
if wait_for 30 tray_manager; then
  xembed_checks
else
  echo "SKIPPED: the X11 system-tray checks: trayer ($(command -v trayer || echo missing)) did not start:" >&2
  cat "$WORK/trayer.log" >&2
fi

# 3. A watcher that comes later takes the icon over; the icon installed as the installation
# does it is named to the tray by its theme name.
icons=$XDG_DATA_HOME/icons/hicolor/256x256/apps
mkdir -p "$icons"
cp "$here/../../res/icon/5.png" "$icons/velmoor.png"
start_app -hh
tray_manager && wait_for 20 embedded
start_watcher
check "a watcher that appears gets the item" wait_for 20 has_item
check "icon name velmoor once the icon is installed" test "$($host get "$(item)" IconName)" = velmoor
check "and the system-tray icon goes" wait_for 10 test -z "$(icon_window)"
kill -TERM "$APP_PID"; wait "$APP_PID"; APP_PID=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
