#!/usr/bin/env bash
# The Windows program's launcher under Wine: its window at its size, centred; the boss key; the
# notification icon in an X11 system tray. Skips (exit 77) while the build has no velmoor.exe.
#
#   velmoor_launcher_wine_test.sh <velmoor.exe> [artifacts folder]
set -u
program=$1
artifacts=${2:-}
readonly SKIPPED=77
if [ ! -f "$program" ]; then
  echo "SKIPPED: $program is not built yet (the Windows program comes with its backend)"
  exit $SKIPPED
fi
source "$(dirname "$0")/wine-desktop-env.sh"
trap wine_desktop_cleanup EXIT

readonly TITLE=OrvelVelmoor LAUNCHER_W=1200 LAUNCHER_H=815
readonly MAP_WAIT=60 KEY_WAIT=10

wine_desktop_start --compositor --tray || exit 1
app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor.exe"
# The installed copy: no self-installation on the first run.
printf '[tavu]\r\nfilename=abc_def.exe\r\ninner=1\r\n' >"$app/static.ini"
# The docked icons are children of trayer's panel, one of the windows of its class (the first is
# its group leader).
tray_icons() {
  local w
  for w in $(xdotool search --class trayer); do xwininfo -children -id "$w" 2>/dev/null; done | grep -c '^ *0x'
}
icons_before=$(tray_icons)
wine_start "$app/velmoor.exe" ns

if check "the launcher maps" wait_wine_window $MAP_WAIT "$TITLE"; then
  launcher=$WINDOW
  geometry "$launcher"
  check "${LAUNCHER_W}x${LAUNCHER_H}" eval 'near "$GW" $LAUNCHER_W && near "$GH" $LAUNCHER_H' || echo "  it is ${GW}x${GH}"
  check "centred" eval 'near "$GX" $(((DESKTOP_W - LAUNCHER_W) / 2)) && near "$GY" $(((DESKTOP_H - LAUNCHER_H) / 2))' ||
    echo "  it stands at ($GX, $GY)"
  [ -n "$artifacts" ] && mkdir -p "$artifacts" && screenshot "$artifacts/wine-launcher.png"
  check "its icon docks in the system tray" wait_for $KEY_WAIT eval '[ "$(tray_icons)" -gt "$icons_before" ]'
  # Wine delivers a hot key only while one of its windows has the X focus.
  xdotool windowfocus --sync "$launcher" 2>/dev/null
  xdotool key F10
  check "F10 hides the launcher" wait_for $KEY_WAIT not_viewable "$launcher"
  xdotool key F10
  check "F10 shows it again" wait_for $KEY_WAIT viewable "$launcher"
else
  [ -n "$artifacts" ] && mkdir -p "$artifacts" && screenshot "$artifacts/wine-launcher-failed.png"
  tail -n 20 "$WORK/app.log" | sed 's/^/  app: /'
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
