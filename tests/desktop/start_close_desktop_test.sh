#!/usr/bin/env bash
# The program's start and end on a real X server, one case per run:
#   exit-prompt   Enter and Escape on the exit prompt (Alt+F4, the close button, "CloseType" 1)
#   start-maps    a start maps no window but the launcher before the access page has loaded,
#                 on a bare X server and under a window manager, which keeps the focus on it
#   early-signal  termination requests during a start delay or an installation's network wait
#                 end the process at once; once the launcher runs they take its close path
#   one-program   a start while the installed program runs hands over to it and ends: the
#                 running one comes forward (not for "-hh"); an installer run and the
#                 uninstaller still work beside it, and a killed program never blocks a start
# Usage: start_close_desktop_test.sh <velmoor program> <case> <demo portal script>
set -u
program=$1
case_name=$2
portal_script=$3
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

app=$WORK/app
mkdir -p "$app"
cp "$program" "$app/velmoor"
ini=$app/static.ini
installed_copy() { printf '[tavu]\nstart=1\nuid=abc\nfilename=def\ninner=1\n' >"$ini"; }

start_app() {  # arguments...
  ( cd "$app" && exec ./velmoor "$@" ) >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
}
alive() { kill -0 "$APP_PID" 2>/dev/null; }
ended() { ! alive; }
# Waits (bounded) for the program to end and gives its exit code; 255 when it did not end.
finish_app() {  # seconds
  if ! wait_for "$1" ended; then
    kill -KILL "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=
    return 255
  fi
  wait "$APP_PID"
  local code=$?
  APP_PID=
  return $code
}
stop_app() { kill -TERM "$APP_PID" 2>/dev/null; finish_app 30; }

start_portal() {  # sets PORTAL_ORIGIN
  python3 "$portal_script" --port 0 --quiet 2>"$WORK/portal.err" &
  PIDS+=($!)
  wait_for 20 grep -q 'serving http' "$WORK/portal.err" || return 1
  PORTAL_ORIGIN=$(sed -n 's/.*serving \(http[^ ]*\).*/\1/p' "$WORK/portal.err" | head -n 1)
  export VELMOOR_PORTAL=$PORTAL_ORIGIN
}

launcher_id() { window_id OrvelVelmoor; }
own_launcher_mapped() { [ -n "$(window_search --onlyvisible --pid "$APP_PID" --name '^OrvelVelmoor$' 2>/dev/null)" ]; }
box_id() { window_id 退出提示; }
box_mapped() { is_mapped 退出提示; }
box_gone() { ! box_mapped; }
# The pointer over the middle of a window, so a bare X server sends it the keys.
# Sets X, Y, WIDTH and HEIGHT of the window `id_command` names; a search can miss a window while
# others come and go, so it is asked again for a while.
window_geometry() {  # id_command [args]
  local id geometry
  for _ in $(seq 100); do
    id=$("$@")
    [ -n "$id" ] && geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) && eval "$geometry" && return 0
    sleep 0.1
  done
  return 1
}
point_at() {  # window id
  window_geometry echo "$1" || return 1
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
# The launcher's own skin (outside the access area and the buttons), at window coordinates.
point_at_skin() {
  window_geometry launcher_id || return 1
  xdotool mousemove $((X + 300)) $((Y + 400))
}
answer_box() {  # key
  wait_for 10 box_mapped || return 1
  point_at "$(box_id)"
  sleep 0.3
  xdotool key "$1"
}

exit_prompt() {
  # Alt+F4, then Enter: OK, the program ends.
  installed_copy
  start_app ns
  check "launcher maps" wait_for 30 is_mapped OrvelVelmoor
  point_at_skin
  xdotool key alt+F4
  check "Alt+F4 asks" wait_for 30 box_mapped
  answer_box Escape
  check "Escape closes the prompt" wait_for 30 box_gone
  check "Escape keeps the program" alive
  check "Escape keeps the launcher" is_mapped OrvelVelmoor
  point_at_skin
  xdotool key alt+F4
  answer_box Return
  finish_app 30
  check "Alt+F4 and Enter end the program with exit code 0" test $? -eq 0
  # A box closed by Escape must not be destroyed twice (the toolkit complains, on freed memory).
  check "the toolkit reported no misuse" eval "! grep -q CRITICAL '$WORK/app.log'"

  # "CloseType" = 1: the close button, then Enter: OK hides the launcher into the tray.
  installed_copy
  printf 'CloseType=1\n' >>"$ini"
  start_app ns
  check "launcher maps again" wait_for 30 is_mapped OrvelVelmoor
  window_geometry launcher_id
  xdotool mousemove $((X + 1000)) $((Y + 120))  # the close button (983, 102)-(1023, 142)
  sleep 0.3
  xdotool mousemove $((X + 1003)) $((Y + 122)) click 1
  check "the close button asks" wait_for 30 box_mapped
  answer_box Return
  check "Enter hides the launcher" wait_for 30 is_unmapped OrvelVelmoor
  sleep 1
  check "and the program lives" alive
  stop_app
  check "it still ends on SIGTERM with exit code 0" test $? -eq 0
}

# Every window mapped on the root, in order, from `xev` watching the root's children.
watch_maps() {  # log file
  xev -root -event substructure >"$1" 2>/dev/null &
  XEV_PID=$!
  PIDS+=($XEV_PID)
  sleep 0.5
}
# "map" or "unmap" and the window, for each window shown on or taken off the screen, from the log.
# Windows lying wholly off the screen (the toolkit's own helpers) show nothing and are left out.
screen_changes() {  # log file
  awk '
    function field(name,   i) { for (i = 1; i < NF; i++) if ($i == name) { v = $(i + 1); sub(",", "", v); return v } }
    function place(   id, xy) {
      id = field("window"); xy = $0; sub(/^[^(]*\(/, "", xy); sub(/\).*/, "", xy); split(xy, p, ",")
      x[id] = p[1] + 0; y[id] = p[2] + 0; w[id] = field("width") + 0; h[id] = field("height") + 0
    }
    function onscreen(id) { return !(id in x) || (x[id] < 1920 && y[id] < 1080 && x[id] + w[id] > 0 && y[id] + h[id] > 0) }
    /^(CreateNotify|ConfigureNotify)/ { getline; place() }
    /^MapNotify/ { getline; id = field("window"); if (onscreen(id)) { shown[id] = 1; print "map", id } }
    /^UnmapNotify/ { getline; id = field("window"); if (id in shown) print "unmap", id }
  ' "$1"
}
mapped_windows() { screen_changes "$1" | awk '$1 == "map" {print $2}'; }
unmapped_windows() { screen_changes "$1" | awk '$1 == "unmap" {print $2}'; }
# The access dialog: the one top-level window the program maps besides the launcher.
dialog_shown() {
  local lid=$(($(launcher_id)))
  local id
  for id in $(window_search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    [ "$id" -ne "$lid" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 546' && return 0
  done
  return 1
}
# The windows mapped before the dialog: only the launcher, and nothing mapped and unmapped again.
check_maps() {  # label, log file
  local label=$1 log=$2
  local lid=$(($(launcher_id)))
  local others=0 id
  for id in $(mapped_windows "$log"); do
    [ $((id)) -eq "$lid" ] || others=$((others + 1))
  done
  check "$label: one window besides the launcher maps, the loaded page ($others)" test "$others" -eq 1
  local unmaps
  unmaps=$(unmapped_windows "$log" | wc -l)
  check "$label: nothing is unmapped ($unmaps)" test "$unmaps" -eq 0
}

start_maps() {
  start_portal || { echo "FAILED: the demo portal did not start"; exit 1; }
  installed_copy
  watch_maps "$WORK/maps-start.log"
  start_app ns
  check "the page shows" wait_for 60 dialog_shown
  sleep 0.5
  check_maps "normal start" "$WORK/maps-start.log"
  stop_app

  # A hidden start maps nothing; its first showing maps the launcher, then the loaded page.
  kill "$XEV_PID"
  watch_maps "$WORK/maps-hidden.log"
  start_app -hh
  wait_for 20 catches_termination
  sleep 2
  check "-hh maps nothing" test "$(mapped_windows "$WORK/maps-hidden.log" | wc -l)" -eq 0
  xdotool key F10
  check "F10 shows the launcher" wait_for 20 is_mapped OrvelVelmoor
  check "the page shows after F10" wait_for 60 dialog_shown
  sleep 0.5
  check_maps "first showing of a hidden start" "$WORK/maps-hidden.log"
  stop_app
  kill "$XEV_PID"

  # Under a window manager the launcher, then its page, hold the focus.
  start_openbox || { failed=$((failed + 1)); return; }
  start_app ns
  check "launcher maps under openbox" wait_for 30 is_mapped OrvelVelmoor
  check "the page shows under openbox" wait_for 60 dialog_shown
  sleep 1
  local active
  active=$(xdotool getactivewindow 2>/dev/null)
  check "the program holds the focus" test -n "$active" -a "$(xdotool getwindowpid "$active" 2>/dev/null)" = "$APP_PID"
  stop_app
}

# SigCgt of the process: true once it catches SIGHUP, SIGINT and SIGTERM (bits 1, 2 and 15).
catches_termination() {
  local mask
  mask=$(sed -n 's/^SigCgt:\s*//p' /proc/"$APP_PID"/status 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask & 0x4003) == 0x4003 ))
}

early_signal() {
  # During a start delay: each request ends the process at once, before any window or file.
  local sig
  for sig in TERM INT HUP; do
    installed_copy
    cp "$ini" "$WORK/ini.before"
    start_app ns 1
    wait_for 20 catches_termination
    sleep 0.5
    kill -"$sig" "$APP_PID"
    finish_app 20
    check "SIG$sig during the start delay ends the process with exit code 0" test $? -eq 0
    check "SIG$sig during the delay leaves the settings as they were" cmp -s "$ini" "$WORK/ini.before"
  done

  # During an installation waiting on the network: the request ends it where it is.
  local listener=$WORK/stall.py
  cat >"$listener" <<'PY'
import socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
print(server.getsockname()[1], flush=True)
held = []
while True:
    conn, _ = server.accept()
    held.append(conn)
    print(conn.recv(4096).split(b"\r\n")[0].decode(), flush=True)  # answers nothing
PY
  python3 -u "$listener" >"$WORK/stall.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 grep -q . "$WORK/stall.log"
  export VELMOOR_PORTAL=http://127.0.0.1:$(head -n 1 "$WORK/stall.log")
  local download=$WORK/download
  mkdir -p "$download"
  cp "$program" "$download/12345_678.exe"
  ( cd "$download" && exec ./12345_678.exe ) >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
  check "the installation asks the portal" wait_for 30 grep -q '^GET' "$WORK/stall.log"
  kill -TERM "$APP_PID"
  finish_app 30
  check "SIGTERM during the installation's network wait ends it with exit code 0" test $? -eq 0
  local folder=$XDG_DATA_HOME/gamenest/vuvedaredod
  check "one request only: the installation went no further" test "$(grep -c '^GET' "$WORK/stall.log")" -eq 1
  local started
  started=$(pgrep -f "^$folder/vuvedaredod" || true)
  check "the installed copy was not started" test -z "$started"
  for p in $started; do kill -KILL "$p"; done
  for p in $started; do wait_for 20 test ! -e /proc/"$p"; done
  check "the installed program is whole" cmp -s "$program" "$folder/vuvedaredod"
  check "no temporary file is left" test -z "$(find "$folder" -name '.*tmp*' -o -name '*.part*')"

  # With the launcher running, each request takes the close path: the settings are saved.
  export VELMOOR_PORTAL=http://127.0.0.1:9
  for sig in INT HUP; do
    installed_copy
    start_app ns
    check "launcher maps (SIG$sig)" wait_for 30 own_launcher_mapped
    kill -"$sig" "$APP_PID"
    finish_app 30
    check "SIG$sig with the launcher running ends with exit code 0" test $? -eq 0
    check "SIG$sig saves the settings" grep -q '^CloseType=0' "$ini"
  done
}

# Every launcher window on the screen.
# A search can miss a window while others come and go (a starting program makes and drops
# windows), so a count is asked for a while before it counts as wrong.
visible_launchers() { window_search --onlyvisible --name '^OrvelVelmoor$' 2>/dev/null | wc -l; }
one_launcher_shown() { [ "$(visible_launchers)" -eq 1 ]; }
active_pid() { xdotool getwindowpid "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null; }
# The installed program's processes.
installed_pids() { pgrep -x -f "$INSTALLED( .*)?" 2>/dev/null; }
one_installed_running() { [ "$(installed_pids | wc -l)" -eq 1 ]; }

# Runs a start of its own beside the one in APP_PID and waits (bounded) for its end: sets
# OTHER_CODE (255 when it did not end) and OTHER_MS, the time it took.
run_other() {  # program, arguments...
  local begin=$(date +%s%N)
  ( cd "$(dirname "$1")" && exec "$@" ) >>"$WORK/app.log" 2>&1 &
  local pid=$!
  if wait_for 20 eval "! kill -0 $pid 2>/dev/null"; then
    wait "$pid"
    OTHER_CODE=$?
  else
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    OTHER_CODE=255
  fi
  OTHER_MS=$(( ($(date +%s%N) - begin) / 1000000 ))
  echo "  ($* ended with $OTHER_CODE after $OTHER_MS ms)"
}

one_program() {
  start_openbox || exit 1
  local folder=$XDG_DATA_HOME/gamenest/vuvedaredod
  INSTALLED=$folder/vuvedaredod
  local download=$WORK/download
  mkdir -p "$download"
  cp "$program" "$download/12345_678.exe"

  # The installer installs and starts the installed copy, which shows its launcher.
  run_other "$download/12345_678.exe"
  check "the installer ends with exit code 0" test "$OTHER_CODE" -eq 0
  check "the installed copy runs" wait_for 30 one_installed_running
  APP_PID=$(installed_pids)
  check "its launcher maps" wait_for 30 own_launcher_mapped

  # Hidden by the boss key, a start from the program link (no arguments) brings it back.
  point_at_skin
  xdotool key F10
  check "F10 hides the launcher" wait_for 30 is_unmapped OrvelVelmoor
  run_other "$INSTALLED"
  check "a second start ends with exit code 0" test "$OTHER_CODE" -eq 0
  check "the launcher shows again" wait_for 30 own_launcher_mapped
  check "exactly one launcher is on the screen" wait_for 10 one_launcher_shown
  check "the running program holds the focus" wait_for 30 eval '[ "$(active_pid)" = "$APP_PID" ]'
  check "the running program is the only one" one_installed_running

  # Minimised, a second "ns" start restores it.
  xdotool windowminimize "$(launcher_id)"
  check "the launcher is minimised" wait_for 30 is_unmapped OrvelVelmoor
  run_other "$INSTALLED" ns
  check "a second ns start ends with exit code 0" test "$OTHER_CODE" -eq 0
  check "the minimised launcher is restored" wait_for 30 own_launcher_mapped
  check "still exactly one launcher" wait_for 10 one_launcher_shown

  # A second hidden start shows nothing, and the running one shows nothing either.
  point_at_skin
  xdotool key F10
  check "F10 hides the launcher again" wait_for 30 is_unmapped OrvelVelmoor
  watch_maps "$WORK/maps-second-hidden.log"
  run_other "$INSTALLED" -hh
  check "a second -hh start ends with exit code 0" test "$OTHER_CODE" -eq 0
  sleep 1
  check "nothing is mapped for it" test "$(mapped_windows "$WORK/maps-second-hidden.log" | wc -l)" -eq 0
  check "the launcher stays hidden" is_unmapped OrvelVelmoor
  kill "$XEV_PID"

  # An installer run beside the running program installs and starts nothing more.
  run_other "$download/12345_678.exe"
  check "an installer run beside it ends with exit code 0" test "$OTHER_CODE" -eq 0
  sleep 1
  check "the running program is still the only one" one_installed_running
  check "and it is the same" test "$(installed_pids)" = "$APP_PID"

  # A killed program leaves nothing that blocks the next start.
  kill -KILL "$APP_PID"
  check "the killed program is gone" wait_for 30 eval "! kill -0 $APP_PID 2>/dev/null"
  ( cd "$folder" && exec "$INSTALLED" ns ) >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
  check "a start after the kill shows its launcher" wait_for 30 own_launcher_mapped
  check "one launcher after the kill" wait_for 10 one_launcher_shown

  # The uninstaller still finds and ends the running program.
  run_other "$folder/unists" /s
  check "the uninstaller ends with exit code 0" test "$OTHER_CODE" -eq 0
  finish_app 10
  check "the running program was ended" test $? -ne 255
  check "the installation is gone" test ! -e "$folder"
}

case $case_name in
  exit-prompt) exit_prompt ;;
  start-maps) start_maps ;;
  early-signal) early_signal ;;
  one-program) one_program ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
