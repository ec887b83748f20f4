#!/usr/bin/env bash
# The game window's answer to input while the chat service hangs. The real program runs under
# Xvfb and openbox against the demo portal; once the game window is up (with its VIP badge) the
# portal, which serves the chat in the same process, is stopped with SIGSTOP. Then the badge is
# clicked every few seconds while the window manager's liveness ping goes to the game window
# every 20 ms: the ping is answered from the window's event loop, so its delay is the delay a key
# or a click meets. Prints the median and the longest answer, and how long the first click took
# to bring anything on the screen (the notice window). Usage:
#   bench/chat-responsiveness.sh [build dir] [clicks]
# The build dir needs velmoor and bench/bench_wm_ping_probe; another program to measure (an
# older build, say) can be named by PROGRAM=<path>; PINGS_OUT=<file> keeps the pings' timeline
# ("sent at" and "answered after", in ms).
set -euo pipefail
build=${1:-build}
clicks=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
program=${PROGRAM:-$build/velmoor}
probe=$build/bench/bench_wm_ping_probe
readonly CLICK_PERIOD=4        # seconds between clicks: longer than one plug-in call may take
readonly PING_PACE_MS=20
readonly SCREEN_W=1920 SCREEN_H=1080
readonly NOTICE_W=831 NOTICE_H=673
readonly BADGE_FROM_RIGHT=434  # the badge's middle: 471 from the right edge, 75 wide
readonly BADGE_Y=20
[ -x "$program" ] && [ -x "$probe" ] || { echo "build velmoor and bench_wm_ping_probe first" >&2; exit 2; }

. "$source_dir/tests/desktop/xvfb-env.sh"
PIDS=()
PORTAL=
cleanup() {
  [ -n "$PORTAL" ] && kill -CONT "$PORTAL" 2>/dev/null
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  # The program's end, before its folder goes.
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  desktop_cleanup
}
trap cleanup EXIT
desktop_start

app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor"
printf '[tavu]\nstart=1\nuid=abc\nfilename=def\ninner=1\n' >"$app/static.ini"
open_flag=$WORK/open-game
touch "$open_flag"
python3 "$source_dir/tests/desktop/game_portal.py" "$source_dir/tools/demo-portal" --open-flag "$open_flag" \
  --port 0 --quiet 2>"$WORK/portal.err" &
PORTAL=$!
PIDS+=($PORTAL)
wait_for 20 grep -q 'serving http' "$WORK/portal.err" || { echo "the demo portal did not start" >&2; exit 1; }
export VELMOOR_PORTAL=$(sed -n 's/.*serving \(http[^ ]*\).*/\1/p' "$WORK/portal.err" | head -n 1)
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
wait_for 10 xprop -root _NET_SUPPORTING_WM_CHECK || { echo "openbox did not start" >&2; exit 1; }

( cd "$app" && exec ./velmoor ns ) >"$WORK/app.log" 2>&1 &
APP_PID=$!
started=$(date +%s)
sized() {  # w h: the program's viewable window of that size
  local id info
  for id in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q "Width: $1\$" <<<"$info" && grep -q "Height: $2\$" <<<"$info" && { echo "$id"; return 0; }
  done
  return 1
}
game_up() { GAME=$(sized $SCREEN_W $SCREEN_H); }
wait_for 60 game_up || { echo "the game window did not open" >&2; exit 1; }
# The game page, the user record and the badge; and the launcher's start report (sent 10 s after
# the start, on the user-interface thread) must be over, or its wait on the stopped portal would
# be measured with the chat's.
readonly SETTLED_AFTER=16
sleep $(( started + SETTLED_AFTER - $(date +%s) > 0 ? started + SETTLED_AFTER - $(date +%s) : 0 ))
"$probe" "$GAME" 2 $PING_PACE_MS >"$WORK/baseline"

kill -STOP "$PORTAL"
"$probe" "$GAME" $((clicks * CLICK_PERIOD + 2)) $PING_PACE_MS >"$WORK/pings" &
probe_pid=$!
sleep 1
first_click=$(date +%s%N)
shown_after=never
for i in $(seq "$clicks"); do
  xdotool mousemove $((SCREEN_W - BADGE_FROM_RIGHT)) $BADGE_Y click 1
  if [ "$i" -eq 1 ]; then
    # Polls finely for the notice window for one period, which also paces the clicks.
    until [ $(( ($(date +%s%N) - first_click) / 1000000000 )) -ge $CLICK_PERIOD ]; do
      if [ "$shown_after" = never ] && sized $NOTICE_W $NOTICE_H >/dev/null; then
        shown_after="$(( ($(date +%s%N) - first_click) / 1000000 )) ms"
      fi
      sleep 0.02
    done
  else
    sleep $CLICK_PERIOD
  fi
done
wait "$probe_pid"
kill -CONT "$PORTAL"

[ -n "${PINGS_OUT:-}" ] && cp "$WORK/pings" "$PINGS_OUT"
values() { awk '{print $2}' "$1" | tr -d '+' | sort -n; }
median() { values "$1" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
longest() { values "$1" | tail -n 1; }
unanswered=$(grep -c '+' "$WORK/pings" || true)
echo "program: $program"
echo "game window answers, service up (ms): median $(median "$WORK/baseline"), longest $(longest "$WORK/baseline")"
echo "game window answers while the chat service hangs (ms): median $(median "$WORK/pings")," \
     "longest $(longest "$WORK/pings") ($(wc -l <"$WORK/pings") pings, $unanswered unanswered at the end;" \
     "$clicks badge clicks)"
echo "first click to the notice window on the screen: $shown_after"
