#!/usr/bin/env bash
# How long the chat plug-in's exports keep their caller against a service that registers the
# player and then never answers, and against one where nothing listens. The plug-in's bound is
# 3 s per call. Usage: bench/supportchat_bound.sh [build folder]
set -euo pipefail
build=${1:-build}
probe=$build/supportchat_probe
[ -x "$probe" ] || { echo "build the supportchat_probe target first" >&2; exit 1; }
port_file=$(mktemp)
trap 'kill $server 2>/dev/null || true; rm -f "$port_file"' EXIT
python3 - "$port_file" <<'PY' &
import socket, sys, threading
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
def serve(c):
    if c.recv(4096).startswith(b"GET /chat/api/init?"):
        c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nok\nbench\n"); c.close()
    else:
        held.append(c)  # never answered
while True:
    threading.Thread(target=serve, args=(s.accept()[0],), daemon=True).start()
PY
server=$!
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.05; done
silent="http://127.0.0.1:$(cat "$port_file")"
dead_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
for target in "silent $silent" "dead http://127.0.0.1:$dead_port"; do
  set -- $target
  start=$(date +%s%N)
  { "$probe" --once "$2" || true; } | grep -E "ms" | tr '\n' ' '
  echo "-> $1 service, whole run $(( ($(date +%s%N) - start) / 1000000 )) ms (exit included)"
done
