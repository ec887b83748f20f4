#!/usr/bin/env bash
# The game window moved, resized, maximised and closed by real pointer and key input, under a
# window manager (openbox) or on a bare X server, where the toolkit follows the pointer itself.
# Every step waits for what the program shows (a window's geometry, a window mapped), never for
# a fixed time, so a loaded machine only makes it slower.
# Usage: game_drag_desktop_test.sh <velmoor program> <openbox|bare> <demo portal folder> [artifact folder]
set -u
program=$1
case_name=$2
portal_folder=$3
artifacts=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-env.sh"

PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  desktop_cleanup
}
trap cleanup EXIT
desktop_start || exit 1

readonly SCREEN_W=1920 SCREEN_H=1080
# The restored game window on this screen: 1300 × 820, centred above a 37-pixel taskbar.
readonly GAME_W=1300 GAME_H=820 GAME_X=310 GAME_Y=111
readonly MIN_W=1050 MIN_H=700  # the smallest size a border drag leaves
readonly TOLERANCE=2           # pixels a dragged edge may miss the pointer's travel by
readonly STEPS=8               # pointer moves per drag
readonly STEP_WAIT=5           # seconds one step may take before the next goes anyway
readonly DRAG_WAIT=30          # seconds a whole drag may take to arrive

shot() {  # name
  [ -n "$artifacts" ] || return 0
  mkdir -p "$artifacts"
  import -window root "$artifacts/game-drag-$case_name-$1.png"
}

# ---- the program and its portal ----

app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor"
printf '[tavu]\nstart=1\nuid=abc\nfilename=def\ninner=1\n' >"$app/static.ini"
open_flag=$WORK/open-game

start_portal() {
  python3 "$here/game_portal.py" "$portal_folder" --open-flag "$open_flag" --port 0 --quiet 2>"$WORK/portal.err" &
  PIDS+=($!)
  wait_for 20 grep -q 'serving http' "$WORK/portal.err" || return 1
  export VELMOOR_PORTAL=$(sed -n 's/.*serving \(http[^ ]*\).*/\1/p' "$WORK/portal.err" | head -n 1)
}
start_app() {
  ( cd "$app" && exec ./velmoor ns ) >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
}

# ---- windows ----

# The program's mapped windows named OrvelVelmoor: the launcher, and the game window once open.
own_windows() { window_search --onlyvisible --pid "$APP_PID" --name '^OrvelVelmoor$' 2>/dev/null; }
LAUNCHER=
GAME=
find_launcher() { LAUNCHER=$(own_windows | head -n 1); [ -n "$LAUNCHER" ]; }
find_game() {
  local id
  for id in $(own_windows); do
    [ "$id" != "$LAUNCHER" ] && GAME=$id && return 0
  done
  return 1
}

# True once the game window is at x y with size w × h (within the tolerance).
game_at() {  # x y w h
  geometry "$GAME" && near "$GX" "$1" && near "$GY" "$2" && near "$GW" "$3" && near "$GH" "$4"
}
where() { geometry "$GAME" && echo "at $GX,$GY size ${GW}x$GH"; }
# check_at <name> x y w h: the game window arrives there (bounded wait); the name shows where it is.
check_at() {
  local name=$1; shift
  wait_for 30 game_at "$@"
  local arrived=$?
  check "$name ($(where))" test $arrived -eq 0
}

# ---- pointer ----

# Presses at (x, y), moves in steps by (dx, dy) and releases, expecting the window at
# x y w h + step × (sx sy sw sh) after each step: (1 1 0 0) for a move, (0 0 1 1) for a
# corner resize. The window manager (or the toolkit) takes over only once the program has seen
# the pointer move, so a step may come before that and be caught up with by the next; before
# releasing, the window must have arrived where the pointer's travel puts it, else the release
# would come before the drag.
DRAG_RESULT=
drag() {  # x y dx dy sx sy sw sh
  local x=$1 y=$2 dx=$3 dy=$4 sx=$5 sy=$6 sw=$7 sh=$8
  geometry "$GAME" || return 1
  local x0=$GX y0=$GY w0=$GW h0=$GH
  target() {  # step → TX TY TW TH
    local tx=$((dx * $1 / STEPS)) ty=$((dy * $1 / STEPS))
    TX=$((x0 + sx * tx)); TY=$((y0 + sy * ty))
    TW=$((w0 + sw * tx)); TH=$((h0 + sh * ty))
    [ "$TW" -lt "$MIN_W" ] && TW=$MIN_W
    [ "$TH" -lt "$MIN_H" ] && TH=$MIN_H
  }
  xdotool mousemove "$x" "$y" mousedown 1
  local i followed=0
  for i in $(seq "$STEPS"); do
    xdotool mousemove $((x + dx * i / STEPS)) $((y + dy * i / STEPS))
    target "$i"
    # The first step starts the drag, which follows from the next move on.
    [ "$i" -gt 1 ] && wait_for "$STEP_WAIT" game_at "$TX" "$TY" "$TW" "$TH" && followed=$((followed + 1))
  done
  # A drag taken over after the last step waits for one more move of the pointer.
  local end_x=$((x + dx)) end_y=$((y + dy)) tries
  for tries in 1 2 3; do
    wait_for "$DRAG_WAIT" game_at "$TX" "$TY" "$TW" "$TH" && break
    xdotool mousemove $((end_x + 1)) "$end_y" mousemove "$end_x" "$end_y"
  done
  game_at "$TX" "$TY" "$TW" "$TH"
  local arrived=$?
  DRAG_RESULT="$(where); expected $TX,$TY size ${TW}x$TH; followed $followed of $((STEPS - 1)) steps"
  xdotool mouseup 1
  return $arrived
}

double_click() {  # x y
  xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1
}

# ---- the exit prompt ----

BOX=
# The prompt on the screen: the toolkit keeps helper windows of the same name wholly off it.
box_mapped() {
  local id
  BOX=
  for id in $(window_search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    [ "$id" != "$GAME" ] && [ "$id" != "$LAUNCHER" ] && [ "$(xdotool getwindowname "$id" 2>/dev/null)" = 退出提示 ] &&
      geometry "$id" && [ $((GX + GW)) -gt 0 ] && [ $((GY + GH)) -gt 0 ] && [ "$GX" -lt $SCREEN_W ] &&
      [ "$GY" -lt $SCREEN_H ] && BOX=$id && return 0
  done
  return 1
}
box_gone() { ! box_mapped; }
# The box holds the keyboard: the active window under a window manager; on a bare X server the
# keyboard follows the pointer, which is put over it.
box_has_keyboard() {
  if [ "$case_name" = openbox ]; then
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$BOX" ]
  else
    geometry "$BOX" || return 1
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    [ "$X" -ge "$GX" ] && [ "$X" -lt $((GX + GW)) ] && [ "$Y" -ge "$GY" ] && [ "$Y" -lt $((GY + GH)) ]
  fi
}
# Clicks the game window's close button and answers its prompt with `key`.
close_and_answer() {  # key
  geometry "$GAME" || return 1
  # The close button: 25 × 25 at 32 pixels from the right edge, 7 from the top.
  xdotool mousemove $((GX + GW - 20)) $((GY + 19)) click 1
  wait_for 30 box_mapped || { echo "no prompt"; return 1; }
  geometry "$BOX" && xdotool mousemove $((GX + GW / 2)) $((GY + GH / 2))
  wait_for 20 box_has_keyboard || {
    echo "the prompt $BOX never took the keyboard (active: $(xdotool getactivewindow 2>&1), focus: $(xdotool getwindowfocus 2>&1))"
    shot prompt-without-keyboard
    return 1
  }
  xdotool key "$1"
}

# ---- the run ----

start_portal || { echo "FAILED: the demo portal did not start"; exit 1; }
if [ "$case_name" = openbox ]; then
  start_openbox || exit 1
fi
touch "$open_flag"
start_app
check "the launcher maps" wait_for 60 find_launcher || { echo "program log:"; tail -n 30 "$WORK/app.log"; exit 1; }
check "the access page opens the game window" wait_for 60 find_game || exit 1
check "the launcher hides" wait_for 30 not_viewable "$LAUNCHER"

# The first game window opens maximised over the work area: the whole screen here.
check_at "maximised over the screen" 0 0 $SCREEN_W $SCREEN_H
shot maximised

# A double click on an empty spot of the title bar restores, another maximises, a third restores.
# Each is at its own spot: the toolkit takes a quick third click at the same spot as a triple click.
band_y=18  # clear of the top border and the buttons; x from 100 to 500 is clear of the logo and them
double_click 300 $band_y
check_at "a double click on the title bar restores" $GAME_X $GAME_Y $GAME_W $GAME_H
shot restored
double_click $((GAME_X + 360)) $((GAME_Y + band_y))
check_at "another maximises" 0 0 $SCREEN_W $SCREEN_H
double_click 420 $band_y
check_at "a third restores" $GAME_X $GAME_Y $GAME_W $GAME_H
band_x=300

# A title-bar drag moves the window by the pointer's travel.
drag $((GAME_X + band_x)) $((GAME_Y + band_y)) -200 -96 1 1 0 0
check "a title-bar drag moves the window with the pointer: $DRAG_RESULT" test $? -eq 0
shot moved
check_at "and it stays there after the release" $((GAME_X - 200)) $((GAME_Y - 96)) $GAME_W $GAME_H

# The right border and the bottom-right corner enlarge it; far inwards it stops at the minimum.
geometry "$GAME"
drag $((GX + GW - 1)) $((GY + GH / 2)) 160 0 0 0 1 0
check "the right border widens it: $DRAG_RESULT" test $? -eq 0
geometry "$GAME"
drag $((GX + GW - 1)) $((GY + GH - 1)) 120 96 0 0 1 1
check "the bottom-right corner enlarges it: $DRAG_RESULT" test $? -eq 0
shot enlarged
# Straight inwards: the pointer is over the page from its first move on.
geometry "$GAME"
drag $((GX + GW - 1)) $((GY + GH / 2)) -120 0 0 0 1 0
check "the right border dragged inwards narrows it: $DRAG_RESULT" test $? -eq 0
geometry "$GAME"
drag $((GX + GW - 1)) $((GY + GH - 1)) -800 -480 0 0 1 1
check "dragged far inwards it stops at ${MIN_W}x$MIN_H: $DRAG_RESULT" test $? -eq 0
shot smallest

# The close button asks first: Escape keeps the game, Return leaves it for the launcher.
close_and_answer Escape
check "Escape answers the prompt" wait_for 30 box_gone
check "and keeps the game" viewable "$GAME"
check "and the launcher hidden" not_viewable "$LAUNCHER"
close_and_answer Return
shot leaving
check "Return closes the game window" wait_for 30 not_viewable "$GAME"
check "and the launcher comes back" wait_for 30 viewable "$LAUNCHER"
shot launcher-back
end_program

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
