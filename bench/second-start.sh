#!/usr/bin/env bash
# Measures a second start while the launcher runs: exec → the second process's end, and exec →
# the running launcher (hidden by the boss key first) shown again; prints the median and the
# longest of each. Usage: bench/second-start.sh [build dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
first=
trap 'kill $first $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
export VELMOOR_PORTAL=http://127.0.0.1:9
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config HOME=$work XDG_RUNTIME_DIR=$work/run
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
mkdir -m 700 "$work/run"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
cp "$build/velmoor" "$work/velmoor"

shown() { xdotool search --onlyvisible --name '^OrvelVelmoor$' >/dev/null 2>&1; }
"$work/velmoor" ns >/dev/null 2>&1 &
first=$!
until shown; do sleep 0.05; done
sleep 2

ended=()
restored=()
for _ in $(seq "$runs"); do
  xdotool key F10
  while shown; do sleep 0.01; done
  start=$(date +%s%N)
  "$work/velmoor" ns >/dev/null 2>&1 &
  pid=$!
  # Poll finely: xdotool's own --sync waits in half-second steps.
  until shown; do sleep 0.005; done
  restored+=($(( ($(date +%s%N) - start) / 1000000 )))
  wait "$pid"
  ended+=($(( ($(date +%s%N) - start) / 1000000 )))
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
longest() { sort -n | tail -n 1; }
echo "second start ended (ms): median $(printf '%s\n' "${ended[@]}" | median), longest $(printf '%s\n' "${ended[@]}" | longest) of $runs"
echo "launcher shown again (ms): median $(printf '%s\n' "${restored[@]}" | median), longest $(printf '%s\n' "${restored[@]}" | longest) of $runs"
