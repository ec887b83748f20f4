#!/usr/bin/env bash
# The Wine desktop harness's own check: a plain Win32 window of its own maps on the harness's
# display at the place and size it asks for, takes a key and ends cleanly.
#
#   wine_smoke_desktop_test.sh <smoke_window.exe> [artifacts folder]
set -u
exe=$1
artifacts=${2:-}
source "$(dirname "$0")/wine-desktop-env.sh"
trap wine_desktop_cleanup EXIT

readonly TITLE="Velmoor Wine Smoke"
readonly X=120 Y=90 W=640 H=360
# Starting a program in a booted prefix takes about a second; the first boot of a prefix longer.
readonly MAP_WAIT=60 END_WAIT=20

wine_desktop_start || exit 1
wine_start "$exe" "$TITLE" $X $Y $W $H
if check "the window maps" wait_wine_window $MAP_WAIT "$TITLE" smoke_window.exe; then
  geometry "$WINDOW"
  TOLERANCE=0
  check "it is ${W}x${H}" eval 'near "$GW" $W && near "$GH" $H' || echo "  it is ${GW}x${GH}"
  check "it stands at ($X, $Y)" eval 'near "$GX" $X && near "$GY" $Y' || echo "  it stands at ($GX, $GY)"
  [ -n "$artifacts" ] && mkdir -p "$artifacts" && screenshot "$artifacts/wine-smoke.png"
  # Without a window manager the focus is given directly; the key then goes through XTEST.
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null
  xdotool key Escape
  if check "Escape ends the program" wait_for $END_WAIT program_ended; then
    wait "$APP_PID"
    check "with exit code 0" test $? -eq 0
  fi
  APP_PID=
else
  [ -n "$artifacts" ] && mkdir -p "$artifacts" && screenshot "$artifacts/wine-smoke-failed.png"
  sed 's/^/  app: /' "$WORK/app.log" 2>/dev/null | tail -n 20
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
