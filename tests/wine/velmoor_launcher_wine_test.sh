#!/usr/bin/env bash
# The Windows program's launcher under Wine, against the demo portal: its window at its size,
# centred, with its skin (with and without a compositing manager); the notification icon in an X11
# system tray and its menu; the boss key; the start report. Skips (exit 77) while the build has no
# velmoor.exe.
#
#   velmoor_launcher_wine_test.sh <velmoor.exe> <smoke_window.exe> [artifacts folder]
set -u
program=$1
helper_window=$2
artifacts=${3:-}
source "$(dirname "$0")/wine-desktop-env.sh"
wine_skip_unless_built "$program"
trap wine_desktop_cleanup EXIT

readonly TITLE=OrvelVelmoor LAUNCHER_W=1200 LAUNCHER_H=815
readonly HELPER_TITLE="Velmoor Focus Helper"
# The launcher's start report follows 10 s after its creation; the other waits are for Wine.
readonly MAP_WAIT=60 KEY_WAIT=10 REPORT_WAIT=30
shot() { [ -n "$artifacts" ] && mkdir -p "$artifacts" && screenshot "$artifacts/$1.png"; }

wine_desktop_start --compositor --tray || exit 1
portal_start || exit 1
app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor.exe"
# The installed copy (no self-installation), its user id "abc" from the installer's name.
printf '[tavu]\r\nfilename=abc_def.exe\r\ninner=1\r\n' >"$app/static.ini"

# The docked icons are children of trayer's panel, one of the windows of its class (the first is
# its group leader); one "id x y" a line, x and y where it stands on the screen.
tray_icons() {
  local w
  for w in $(window_search --class trayer); do xwininfo -children -id "$w" 2>/dev/null; done |
    sed -n 's/^ *\(0x[0-9a-f]*\) .* [0-9]*x[0-9]*+-*[0-9]*+-*[0-9]*  *+\(-*[0-9]*\)+\(-*[0-9]*\)$/\1 \2 \3/p'
}
icons_before=$(tray_icons | wc -l)
icon_docked() { [ "$(tray_icons | wc -l)" -gt "$icons_before" ]; }
# A pop-up menu of the program: a viewable window of its class that is neither the launcher nor
# the access page (Wine maps its menus as override-redirect windows of their own).
menu_window() {
  local id
  for id in $(window_search --onlyvisible --class velmoor.exe 2>/dev/null); do
    [ "$id" = "$launcher" ] && continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    geometry "$id" && [ "$GW" -lt 400 ] && [ "$GH" -lt 400 ] && { echo "$id"; return 0; }
  done
  return 1
}
menu_shown() { [ -n "$(menu_window)" ]; }
right_click_icon() {
  local id x y
  read -r id x y < <(tray_icons | tail -n 1)
  xdotool mousemove $((x + 8)) $((y + 8)) click 3
}
launcher_ended() { program_ended; }

wine_start "$app/velmoor.exe" ns
if ! check "the launcher maps" wait_wine_window $MAP_WAIT "$TITLE"; then
  shot wine-launcher-failed
  tail -n 20 "$WORK/app.log" | sed 's/^/  app: /'
  echo "$passed passed, $failed failed"
  exit 1
fi
launcher=$WINDOW
geometry "$launcher"
check "${LAUNCHER_W}x${LAUNCHER_H}" eval 'near "$GW" $LAUNCHER_W && near "$GH" $LAUNCHER_H' || echo "  it is ${GW}x${GH}"
check "centred" eval 'near "$GX" $(((DESKTOP_W - LAUNCHER_W) / 2)) && near "$GY" $(((DESKTOP_H - LAUNCHER_H) / 2))' ||
  echo "  it stands at ($GX, $GY)"
check "its icon docks in the system tray" wait_for $KEY_WAIT icon_docked
check "the customer-service plug-in is unpacked beside it" wait_for $KEY_WAIT test -s "$app/SupportChat.dll"
check "and its package is cleared away" test ! -e "$app/main.zip"
check "the start report reaches the portal, signed" wait_for $REPORT_WAIT report_received 4 abc
sleep 1  # the skin's last paint after the page's window settled
shot wine-launcher-composited

# The tray menu: right click, then its first item (hide/show) by the keyboard.
right_click_icon
if check "a right click on the icon opens the menu" wait_for $KEY_WAIT menu_shown; then
  sleep 0.5
  shot wine-tray-menu
  xdotool key Down Return
  check "the menu's hide/show hides the launcher" wait_for $KEY_WAIT not_viewable "$launcher"
  check "and the menu closes" wait_for $KEY_WAIT eval '! menu_shown'
  right_click_icon
  wait_for $KEY_WAIT menu_shown
  xdotool key Down Return
  check "hide/show shows it again" wait_for $KEY_WAIT viewable "$launcher"
fi

# The boss key.
xdotool windowfocus --sync "$launcher" 2>/dev/null
xdotool key F10
check "F10 hides the launcher" wait_for $KEY_WAIT not_viewable "$launcher"
# Wine delivers a hot key only while one of its windows has the X focus, and the hidden launcher
# held it: a window of the test's own takes it, as another program's window would on Windows.
"$WINE_ENV_ROOT/tools/wine-run.sh" "$WINE_DIR" "$helper_window" "$HELPER_TITLE" 0 0 200 100 >>"$WORK/app.log" 2>&1 &
helper_pid=$!
WINE_HELPER_PIDS+=($helper_pid)
if check "the focus helper maps" wait_wine_window $MAP_WAIT "$HELPER_TITLE" smoke_window.exe; then
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null
  xdotool key F10
  check "F10 shows it again" wait_for $KEY_WAIT viewable "$launcher"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null
  xdotool key Escape
  wait_for $KEY_WAIT eval "! kill -0 $helper_pid 2>/dev/null" || xdotool windowkill "$WINDOW"
fi

# Without the compositing manager partial alpha shows its premultiplied colour over black.
kill "${WINE_HELPER_PIDS[0]}" 2>/dev/null
sleep 1
shot wine-launcher-bare

# The skin's close button asks first (Escape keeps the program); the menu's exit ends it at once.
readonly CLOSE_BUTTON_X=1003 CLOSE_BUTTON_Y=122
exit_prompt() { wine_window_shown 退出提示; }
geometry "$launcher"
xdotool mousemove $((GX + CLOSE_BUTTON_X)) $((GY + CLOSE_BUTTON_Y)) click 1
if check "the close button asks" wait_for $KEY_WAIT exit_prompt; then
  sleep 0.5
  shot wine-exit-prompt
  xdotool windowfocus --sync "$(wine_window 退出提示)" 2>/dev/null
  xdotool key Escape
  check "Escape closes the prompt" wait_for $KEY_WAIT eval '! exit_prompt'
  check "and keeps the launcher" viewable "$launcher"
fi
right_click_icon
wait_for $KEY_WAIT menu_shown
xdotool key Up Return
if check "the menu's exit ends the program" wait_for $KEY_WAIT launcher_ended; then
  wait "$APP_PID"
  check "with exit code 0" test $? -eq 0
  APP_PID=
  check "its icon leaves the tray" wait_for $KEY_WAIT eval '! icon_docked'
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
