#!/usr/bin/env bash
# Times 1000 window.external.WD_JAPI('getApiVersion') calls from page script on the real web
# engine, under an Xvfb of its own with the page served from loopback.
# Usage: bench/bridge-calls.sh [build dir]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/desktop/xvfb-env.sh"
server=
trap 'kill ${server:-} 2>/dev/null || true; desktop_cleanup' EXIT
desktop_start
echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>bench</title></head><body>bench</body></html>' >"$WORK/index.html"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$WORK" >/dev/null 2>&1 &
server=$!
wait_for 10 python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')"
dbus-run-session -- "$build/bench/bench_bridge_calls" "http://127.0.0.1:$port/index.html"
