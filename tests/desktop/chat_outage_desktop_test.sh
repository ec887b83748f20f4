#!/usr/bin/env bash
# The game window's customer service while the chat service hangs and after it restarts: the
# real program, its real plug-in and the demo portal (which serves the chat in the same process)
# under openbox, driven by real pointer and key input. With the portal stopped (SIGSTOP) a click
# on the VIP badge opens the notice window at once, connecting; the game window answers the
# pointer and the keyboard meanwhile; then the window says it failed. After a restart (the
# service forgets every player) the next click brings the chat page, and an open chat page is
# reconnected by itself. The two recovery times are printed; only a generous wait bounds them.
# Usage: chat_outage_desktop_test.sh <velmoor program> <demo portal folder> [artifact folder]
set -u
program=$1
portal_folder=$2
artifacts=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-env.sh"

PORTAL=
PIDS=()
cleanup() {
  [ -n "$PORTAL" ] && kill -CONT "$PORTAL" 2>/dev/null && kill "$PORTAL" 2>/dev/null
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  APP_PID=
  desktop_cleanup
}
trap cleanup EXIT
desktop_start || exit 1

readonly SCREEN_W=1920 SCREEN_H=1080
readonly NOTICE_W=831 NOTICE_H=673
readonly BADGE_X=$((SCREEN_W - 471 + 37)) BADGE_Y=20          # the maximised game window's VIP badge
readonly MINIMISE_X=$((SCREEN_W - 88 + 12)) MINIMISE_Y=19     # and its minimise button
readonly WAIT=60                                              # generous: a hang guard, not a measure
# Places in the notice window: a spot of the body clear of its logo and text, and the header's
# retry (left of the close button).
readonly BODY_X=100 BODY_Y=120
readonly RETRY_X=743 RETRY_Y=8 RETRY_W=36 RETRY_H=18
readonly CLOSE_X=811 CLOSE_Y=12

shot() {  # name
  [ -n "$artifacts" ] || return 0
  mkdir -p "$artifacts"
  import -window root "$artifacts/chat-outage-$1.png"
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor"
printf '[tavu]\nstart=1\nuid=abc\nfilename=def\ninner=1\n' >"$app/static.ini"
open_flag=$WORK/open-game

# Conversations in memory: every restart forgets the player.
start_portal() {  # port
  : >"$WORK/portal.err"
  python3 "$here/game_portal.py" "$portal_folder" --open-flag "$open_flag" --port "$1" --chat-store :memory: \
    --quiet 2>"$WORK/portal.err" &
  PORTAL=$!
  wait_for 20 grep -q 'serving http' "$WORK/portal.err"
}
touch "$open_flag"
start_portal 0 || { echo "FAILED: the demo portal did not start"; exit 1; }
export VELMOOR_PORTAL=$(sed -n 's/.*serving \(http[^ ]*\).*/\1/p' "$WORK/portal.err" | head -n 1)
port=${VELMOOR_PORTAL##*:}
start_openbox || exit 1

# ---- windows and pixels ----

FOUND=
find_sized() {  # w h: the program's viewable window of that size
  local id
  FOUND=
  for id in $(window_search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    geometry "$id" || continue
    [ "$GW" -eq "$1" ] && [ "$GH" -eq "$2" ] && [ "$GX" -lt $SCREEN_W ] && FOUND=$id && return 0
  done
  return 1
}
find_game() { find_sized $SCREEN_W $SCREEN_H && GAME=$FOUND; }
find_notice() { find_sized $NOTICE_W $NOTICE_H && NOTICE=$FOUND && geometry "$NOTICE" && NX=$GX && NY=$GY; }
no_notice() { ! find_sized $NOTICE_W $NOTICE_H; }
# The screen's pixels of a w × h area at x y, one "r g b" line each.
area() {  # x y w h
  import -window root -crop "$3x$4+$1+$2" +repage -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3
}
# The notice window's body spot: light (the window's own body) or dark (the chat page).
body_light() { area $((NX + BODY_X)) $((NY + BODY_Y)) 1 1 | awk '{exit !($1 > 200 && $2 > 200 && $3 > 200)}'; }
body_dark() { area $((NX + BODY_X)) $((NY + BODY_Y)) 1 1 | awk '{exit !($1 < 100 && $2 < 100)}'; }
# The header's retry is drawn: link-blue ink where it stands.
retry_shown() {
  area $((NX + RETRY_X)) $((NY + RETRY_Y)) $RETRY_W $RETRY_H | awk '$1 < 120 && $3 > $1 + 60 {n++} END {exit !(n > 10)}'
}
connecting() { find_notice && body_light && ! retry_shown; }
failed() { find_notice && body_light && retry_shown; }
page_shown() { find_notice && body_dark; }
# The chat service's view of the player: a conversation titled by the program's account step.
asked_for_chat() {
  curl -s --max-time 5 "$VELMOOR_PORTAL/chat/agent/api/state?wait=0" |
    python3 -c 'import json, sys; sys.exit(not any(v["title"] for v in json.load(sys.stdin)["visitors"]))'
}
registered() {
  curl -s --max-time 5 "$VELMOOR_PORTAL/chat/agent/api/state?wait=0" |
    python3 -c 'import json, sys; sys.exit(not json.load(sys.stdin)["visitors"])'
}
restart_portal() {
  kill "$PORTAL"
  wait "$PORTAL" 2>/dev/null
  start_portal "$port"
}

# ---- the run ----

( cd "$app" && exec ./velmoor ns ) >>"$WORK/app.log" 2>&1 &
APP_PID=$!
check "the access page opens the game window" wait_for $WAIT find_game || exit 1
check "the plug-in registers the player" wait_for $WAIT registered || exit 1
# The launcher's start report (10 s after the start, on its user-interface thread) must be
# over before the portal stops, or the launcher would wait on it.
sleep 12

kill -STOP "$PORTAL"
minimise_before=$(area $((MINIMISE_X - 12)) $((MINIMISE_Y - 12)) 25 25 | md5sum)
xdotool mousemove $BADGE_X $BADGE_Y click 1
check "with the service stopped a click opens the notice window, connecting" wait_for $WAIT connecting || {
  tail -20 "$WORK/app.log"; exit 1; }
shot connecting
# The pointer over the minimise button repaints it; this happens while the request still waits.
xdotool mousemove $MINIMISE_X $MINIMISE_Y
hovered() { [ "$(area $((MINIMISE_X - 12)) $((MINIMISE_Y - 12)) 25 25 | md5sum)" != "$minimise_before" ]; }
check "the game window answers the pointer" wait_for $WAIT hovered
check "while the notice window is still connecting" connecting
check "the notice window then says it failed, with a retry" wait_for $WAIT failed
shot failed
# Keys go on working: the boss key takes the windows off the screen and brings them back.
xdotool key F10
check "F10 takes the windows off the screen" wait_for $WAIT nothing_on_screen
xdotool key F10
check "and F10 brings them back" wait_for $WAIT find_game
check "the notice window with them" wait_for $WAIT find_notice
# Now and then the notice window comes back stacked below the game window (the boss key's
# business, not the chat's): raised, its face can be read.
xdotool windowraise "$NOTICE"
check "still saying it failed" wait_for $WAIT failed || shot failed-after-f10

# A restart forgets the player: the next click registers them again and brings the chat page.
kill -CONT "$PORTAL"
xdotool mousemove $((NX + CLOSE_X)) $((NY + CLOSE_Y)) sleep 0.3 click 1
check "the close button closes the notice window" wait_for $WAIT no_notice
check "the service restarts" restart_portal || exit 1
clicked=$(now_ms)
xdotool mousemove $BADGE_X $BADGE_Y click 1
# Where the window shows, then only its body is watched, so that the time taken is the program's.
check "after the restart a click opens the notice window" wait_for $WAIT find_notice
check "and brings the chat page" wait_for $WAIT body_dark
echo "badge click after the restart to the chat page: $(( $(now_ms) - clicked )) ms"
check "in a conversation the restarted service knows" asked_for_chat
shot after-restart

# An open chat page goes through another restart by itself; meanwhile its header says so.
header() { area $((NX + 35)) $((NY + 6)) 300 20 | md5sum; }
sleep 1  # the page's own header
header_before=$(header)
kill "$PORTAL"
wait "$PORTAL" 2>/dev/null
header_changed() { [ "$(header)" != "$header_before" ]; }
check "while the service is away the header says so" wait_for $WAIT header_changed
shot reconnecting
check "and the page stays" page_shown
check "the service restarts again" start_portal "$port" || exit 1
restarted=$(now_ms)
check "the open notice window asks for its chat again by itself" wait_for $WAIT asked_for_chat
echo "service back to the notice window's new conversation: $(( $(now_ms) - restarted )) ms"
check "and shows the chat page" wait_for $WAIT page_shown
shot reconnected

end_program

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
