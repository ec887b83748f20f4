#!/usr/bin/env bash
# The windows over the game window (the pay panel, the customer-service notice window, the exit
# prompt) go and come with it: the boss key, a move, a minimise and the game's end, under a
# window manager (openbox), driven by real key and pointer input.
# Usage: game_owned_desktop_test.sh <velmoor program> <demo portal folder> [artifact folder]
set -u
program=$1
portal_folder=$2
artifacts=${3:-}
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
readonly GAME_W=1300 GAME_H=820 GAME_X=310 GAME_Y=111  # the restored game window
readonly PAY_W=238 PAY_H=270
readonly NOTICE_W=831 NOTICE_H=673
readonly TOLERANCE=2

shot() {  # name
  [ -n "$artifacts" ] || return 0
  mkdir -p "$artifacts"
  import -window root "$artifacts/game-owned-$1.png"
}

app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor"
printf '[tavu]\nstart=1\nuid=abc\nfilename=def\ninner=1\n' >"$app/static.ini"
open_flag=$WORK/open-game

python3 "$here/game_portal.py" "$portal_folder" --open-flag "$open_flag" --with-pay --port 0 --quiet 2>"$WORK/portal.err" &
PIDS+=($!)
wait_for 20 grep -q 'serving http' "$WORK/portal.err" || { echo "FAILED: the demo portal did not start"; exit 1; }
export VELMOOR_PORTAL=$(sed -n 's/.*serving \(http[^ ]*\).*/\1/p' "$WORK/portal.err" | head -n 1)
start_openbox || exit 1

# ---- windows ----

# The id of the program's on-screen window of size w × h, other than the launcher.
FOUND=
find_sized() {  # w h
  local id x y w h
  FOUND=
  while read -r id x y w h; do
    [ "$id" != "$LAUNCHER" ] && near "$w" "$1" && near "$h" "$2" && FOUND=$id && return 0
  done < <(on_screen)
  return 1
}
# Sets AT to "x y" of the window.
at() { geometry "$1" && AT="$GX $GY"; }
at_least_viewable_at() {  # id x y
  viewable "$1" && geometry "$1" && near "$GX" "$2" && near "$GY" "$3"
}

# ---- the run ----

touch "$open_flag"
( cd "$app" && exec ./velmoor ns ) >>"$WORK/app.log" 2>&1 &
APP_PID=$!
LAUNCHER=
find_launcher() { LAUNCHER=$(window_search --onlyvisible --pid "$APP_PID" --name '^OrvelVelmoor$' 2>/dev/null | head -n 1); [ -n "$LAUNCHER" ]; }
check "the launcher maps" wait_for 60 find_launcher || { echo "program log:"; tail -n 30 "$WORK/app.log"; exit 1; }
find_game() { find_sized $SCREEN_W $SCREEN_H && GAME=$FOUND; }
check "the access page opens the game window maximised" wait_for 60 find_game || exit 1
# Restored, the window has room to move.
xdotool mousemove 300 18 click --repeat 2 --delay 80 1
restored() { geometry "$GAME" && near "$GX" $GAME_X && near "$GY" $GAME_Y && near "$GW" $GAME_W; }
check "a double click on the title bar restores the game window" wait_for 30 restored || exit 1

# The pay button (75 × 22 at 391 pixels from the right edge, 9 from the top) opens the panel
# once its page has loaded; the VIP badge (at 471 from the right) opens the notice window.
xdotool mousemove $((GAME_X + GAME_W - 391 + 37)) $((GAME_Y + 20)) sleep 0.3 click 1
find_pay() { find_sized $PAY_W $PAY_H && PAY=$FOUND; }
check "the pay panel opens" wait_for 60 find_pay || exit 1
xdotool mousemove $((GAME_X + GAME_W - 471 + 37)) $((GAME_Y + 20)) sleep 0.3 click 1
find_notice() { find_sized $NOTICE_W $NOTICE_H && NOTICE=$FOUND; }
check "the notice window opens" wait_for 60 find_notice || { tail -20 "$WORK/app.log"; exit 1; }
shot open
at "$GAME"; game_at=$AT
at "$PAY"; pay_at=$AT
at "$NOTICE"; notice_at=$AT

# The boss key takes every window of the program off the screen, and brings each back.
xdotool key F10
check "F10 leaves no window of the program on the screen" wait_for 30 nothing_on_screen
[ -n "$(on_screen)" ] && on_screen
shot hidden
xdotool key F10
check "F10 again brings the game window back" wait_for 30 at_least_viewable_at "$GAME" $game_at
check "and the pay panel at its place" wait_for 30 at_least_viewable_at "$PAY" $pay_at
check "and the notice window at its place" wait_for 30 at_least_viewable_at "$NOTICE" $notice_at
shot back

# A title-bar drag moves both with the game window.
readonly DX=-200 DY=-96
xdotool mousemove $((GAME_X + 300)) $((GAME_Y + 18)) mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((GAME_X + 300 + DX * i / 8)) $((GAME_Y + 18 + DY * i / 8)) sleep 0.1
done
moved() { geometry "$GAME" && near "$GX" $((GAME_X + DX)) && near "$GY" $((GAME_Y + DY)); }
wait_for 30 moved || xdotool mousemove $((GAME_X + 301 + DX)) $((GAME_Y + 18 + DY)) mousemove $((GAME_X + 300 + DX)) $((GAME_Y + 18 + DY))
wait_for 30 moved
xdotool mouseup 1
check "the game window moves" moved
read -r px py <<<"$pay_at"
check "the pay panel moves with it" wait_for 30 at_least_viewable_at "$PAY" $((px + DX)) $((py + DY))
read -r nx ny <<<"$notice_at"
check "the notice window moves with it" wait_for 30 at_least_viewable_at "$NOTICE" $((nx + DX)) $((ny + DY))
shot moved

# Minimised by its button (25 × 25 at 88 pixels from the right edge, 7 from the top), the game
# window takes both along; activated again, it brings them back.
geometry "$GAME"
xdotool mousemove $((GX + GW - 88 + 12)) $((GY + 19)) sleep 0.3 click 1
check "the minimised game window leaves nothing on the screen" wait_for 30 nothing_on_screen
xdotool windowactivate "$GAME" 2>/dev/null
check "restored, it brings the pay panel back" wait_for 30 at_least_viewable_at "$PAY" $((px + DX)) $((py + DY))
check "and the notice window" wait_for 30 at_least_viewable_at "$NOTICE" $((nx + DX)) $((ny + DY))

# The exit prompt over the game goes and comes with it too.
geometry "$GAME"
xdotool mousemove $((GX + GW - 20)) $((GY + 19)) sleep 0.3 click 1
find_box() { BOX=$(window_search --onlyvisible --pid "$APP_PID" --name '^退出提示$' 2>/dev/null | head -n 1); [ -n "$BOX" ]; }
check "the close button asks first" wait_for 30 find_box || exit 1
xdotool key F10
check "F10 takes the prompt off the screen with the game" wait_for 30 nothing_on_screen
xdotool key F10
check "and brings it back" wait_for 30 viewable "$BOX"
shot prompt-back
# Return reaches the prompt only when it has the keyboard again.
xdotool key Return
check "Return on the prompt ends the game" wait_for 30 not_viewable "$GAME"
check "and the launcher comes back" wait_for 30 viewable "$LAUNCHER"
check "the pay panel goes with the game window" not_viewable "$PAY"
check "and so does the notice window" not_viewable "$NOTICE"
shot end

end_program

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
