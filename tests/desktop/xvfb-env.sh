# Sourced by the desktop tests: a private Xvfb, a private home, and no network beyond loopback.
# Sets DISPLAY, HOME, XDG_* and WORK; the caller's EXIT trap should call desktop_cleanup.

desktop_start() {
  WORK=$(mktemp -d /tmp/velmoor-desktop.XXXXXX)
  export HOME=$WORK/home XDG_DATA_HOME=$WORK/home/.local/share XDG_CONFIG_HOME=$WORK/home/.config
  export XDG_CACHE_HOME=$WORK/home/.cache XDG_RUNTIME_DIR=$WORK/run
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export VELMOOR_PORTAL=${VELMOOR_PORTAL:-http://127.0.0.1:9}
  # The web engine's sandbox cannot run as root in a container; tests only.
  export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
  export NO_AT_BRIDGE=1 GDK_BACKEND=x11
  # Xvfb picks a free display itself and names it on fd 3: tests started side by side never
  # race for one.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 200); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=":$(head -n 1 "$WORK/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 $XVFB_PID 2>/dev/null || break
    sleep 0.05
  done
  echo "cannot start Xvfb" >&2
  return 1
}

desktop_cleanup() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
  return 0
}

# wait_for <seconds> <command...>: true once the command succeeds.
wait_for() {
  local limit=$1; shift
  local end=$(( $(date +%s) + limit ))
  while [ "$(date +%s)" -le "$end" ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# xdotool search, tried again when a window went while xdotool walked the window tree: it then
# dies on an X error (BadWindow) and lists nothing, and the program's windows come and go during
# a test. Lists the ids; false when there are none, as xdotool.
window_search() {
  local errors ids
  errors=$(mktemp)
  for _ in 1 2 3 4 5; do
    ids=$(xdotool search "$@" 2>"$errors")
    grep -q "X Error" "$errors" || break
  done
  rm -f "$errors"
  [ -n "$ids" ] && printf '%s\n' "$ids"
}
# A window's id by its exact name: a mapped one first, since toolkits keep unmapped helper windows
# that may carry the same name.
window_id() {
  local id
  id=$(window_search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] || id=$(window_search --name "^$1\$" 2>/dev/null | head -n 1)
  echo "$id"
}
is_mapped() {
  local id
  id=$(window_id "$1")
  # Without an id xwininfo would wait for a click.
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'
}
is_unmapped() { ! is_mapped "$1"; }

# ---- windows of the program under test ($APP_PID) ----

readonly DESKTOP_W=1920 DESKTOP_H=1080  # the Xvfb screen desktop_start makes

# geometry <id>: sets GX, GY, GW, GH, the window's place on the screen and its size.
geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  GX=$(sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' <<<"$info")
  GY=$(sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' <<<"$info")
  GW=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
  GH=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
  [ -n "$GX" ] && [ -n "$GY" ] && [ -n "$GW" ] && [ -n "$GH" ]
}
# near <a> <b>: within $TOLERANCE pixels (2 unless the script sets it).
near() { local d=$(($1 - $2)); [ "${d#-}" -le "${TOLERANCE:-2}" ]; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
not_viewable() { ! viewable "$1"; }
# The program's viewable windows that are on the screen (the toolkit keeps helper windows mapped
# wholly off it), one "id x y w h" a line.
on_screen() {
  local id
  for id in $(window_search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    geometry "$id" || continue
    [ $((GX + GW)) -gt 0 ] && [ $((GY + GH)) -gt 0 ] && [ "$GX" -lt $DESKTOP_W ] && [ "$GY" -lt $DESKTOP_H ] &&
      echo "$id $GX $GY $GW $GH"
  done
}
nothing_on_screen() { [ -z "$(on_screen)" ]; }
program_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

# end_program: asks the program to end as the session's end does and checks its exit code.
end_program() {
  kill -TERM "$APP_PID"
  if wait_for 30 program_ended; then
    wait "$APP_PID"
    check "the program ends with exit code 0" test $? -eq 0
  else
    check "the program ends" false
  fi
  APP_PID=
}

# start_openbox: a window manager on the test's display, ended with the script's PIDS.
start_openbox() {
  command -v openbox >/dev/null || { echo "FAILED: openbox is missing"; return 1; }
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 xprop -root _NET_SUPPORTING_WM_CHECK || { echo "FAILED: openbox did not start"; return 1; }
}

# check <name> <command...>: counts and prints one check; the script ends with
# `echo "$passed passed, $failed failed"`;
# its status is the command's.
passed=0
failed=0
check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok: $name"; return 0; fi
  failed=$((failed + 1)); echo "FAILED: $name"; return 1
}
