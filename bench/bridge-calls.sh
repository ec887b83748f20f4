#!/usr/bin/env bash
# Times 1000 window.external.WD_JAPI('getApiVersion') calls from page script on the real web
# engine, under an Xvfb of its own with the page served from loopback.
# Usage: bench/bridge-calls.sh [build dir]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
display=:$((RANDOM % 400 + 500))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
server=
trap 'kill $xvfb ${server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>bench</title></head><body>bench</body></html>' >"$work/index.html"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work" >/dev/null 2>&1 &
server=$!
export DISPLAY=$display HOME=$work XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 NO_AT_BRIDGE=1 GDK_BACKEND=x11
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
for _ in $(seq 100); do python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break; sleep 0.05; done
dbus-run-session -- "$build/bench/bench_bridge_calls" "http://127.0.0.1:$port/index.html"
