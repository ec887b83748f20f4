#!/usr/bin/env bash
# Start-up of the launcher ("velmoor ns") against a bare GTK/WebKitGTK window loading the same
# access page, in one run under one Xvfb, one session bus and the demo portal on loopback:
#   mapped   exec → the window mapped (the X server's map event, bench_map_probe)
#   onload   exec → the access page's load event, as the portal receives the page's beacon
#   PSS      the whole process tree's proportional memory (WebKit's processes included) once the
#            page has loaded and the tree has settled
# Runs alternate between the two (the order flips every run) so the machine's load hits both
# alike; every run starts with a fresh home and, for the launcher, a fresh program folder (the
# first start after an installation). Prints the medians and the launcher's ratios.
#
#   bench/startup.sh [build dir] [runs]
#
# BENCH_TRACE=1 also prints the launcher's median start-up steps (VELMOOR_TRACE_STARTUP).
# BENCH_SETTLE_S sets the settle time before the memory is read (default 3 s).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-8}
settle=${BENCH_SETTLE_S:-3}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# One session bus for the whole run, as a desktop session has.
if [ -z "${VELMOOR_BENCH_SESSION:-}" ]; then
  exec dbus-run-session -- env VELMOOR_BENCH_SESSION=1 bash "$0" "$build" "$runs"
fi

probe=$build/bench/bench_map_probe
bare_program=$build/bench/bench_bare_window
for f in "$build/velmoor" "$probe" "$bare_program"; do
  [ -x "$f" ] || { echo "missing $f: cmake --build $build --target velmoor bench_map_probe bench_bare_window" >&2; exit 2; }
done

work=$(mktemp -d)
pids_to_end=()
cleanup() {
  for p in "${pids_to_end[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself: other runs and tests may hold any number.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids_to_end+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display")
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 2; }

onload_log=$work/onload.log
: >"$onload_log"
python3 "$source_dir/tools/demo-portal/portal.py" --port 0 --quiet --bench-log "$onload_log" 2>"$work/portal.err" &
pids_to_end+=($!)
origin=
for _ in $(seq 100); do
  origin=$(sed -n 's/^portal: serving \(http:[^ ]*\).*/\1/p' "$work/portal.err")
  [ -n "$origin" ] && break
  sleep 0.1
done
[ -n "$origin" ] || { echo "the demo portal did not start" >&2; cat "$work/portal.err" >&2; exit 2; }
export VELMOOR_PORTAL=$origin
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
# The launcher's access page for a fresh program folder: no user ids (ui/launcher/CWebDlg).
access_url="$origin/game/s/wdAccess/?name=tavu&uid=&suid="

# Process ids of `root` and all its descendants.
process_tree() {
  ps -e -o pid=,ppid= | awk -v root="$1" '
    { parent[$1] = $2; pids[NR] = $1 }
    END {
      inTree[root] = 1; print root
      do {
        grown = 0
        for (i in pids) { p = pids[i]; if (!(p in inTree) && (parent[p] in inTree)) { inTree[p] = 1; print p; grown = 1 } }
      } while (grown)
    }'
}

# "<Pss kB> <Pss_Anon kB>" summed over the tree. The anonymous part is the tree's own: other
# programs mapping the same libraries (the web engine's, say) move the file-backed part.
tree_pss_kb() {
  local p
  for p in $(process_tree "$1"); do cat "/proc/$p/smaps_rollup" 2>/dev/null || true; done |
    awk '$1 == "Pss:" { all += $2 } $1 == "Pss_Anon:" { anon += $2 } END { print all + 0, anon + 0 }'
}

wait_for() {  # seconds, command...: true once the command succeeds
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

all_gone() {  # pids: none is alive (an exited one waiting to be reaped counts as gone)
  local p state
  for p in "$@"; do
    state=$(awk '{ print $3 }' "/proc/$p/stat" 2>/dev/null || true)
    [ -z "$state" ] || [ "$state" = Z ] || return 1
  done
}
has_lines() { [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ]; }
more_lines() { [ "$(wc -l <"$onload_log")" -gt "$1" ]; }

# Runs one start; prints "mapped_ms onload_ms pss_kb anon_kb" (NA for what did not happen).
measure() {  # kind (launcher|bare), run number
  local kind=$1 run=$2
  local home=$work/$kind-$run
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/program"
  local title command
  if [ "$kind" = launcher ]; then
    cp "$build/velmoor" "$home/program/velmoor"
    title=OrvelVelmoor
    command=("$home/program/velmoor" ns)
  else
    title=BareWindow
    command=("$bare_program" "$access_url")
  fi
  local beacons
  beacons=$(wc -l <"$onload_log")
  (
    cd "$home/program"
    export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
    [ "$kind" = launcher ] && [ -n "${BENCH_TRACE:-}" ] && export VELMOOR_TRACE_STARTUP=1
    exec "$probe" "$title" "${command[@]}" >"$home/probe.out" 2>"$home/stderr"
  ) &
  local probe_pid=$!
  local mapped=NA onload=NA pss="NA NA" pid start mapped_at at referer
  if wait_for 10 has_lines "$home/probe.out" 1; then
    read -r pid start <"$home/probe.out"
    if wait_for 60 has_lines "$home/probe.out" 2; then
      mapped_at=$(sed -n 2p "$home/probe.out")
      [ "$mapped_at" -ge 0 ] && mapped=$(((mapped_at - start) / 1000000))
    fi
    if [ "$mapped" != NA ] && wait_for 60 more_lines "$beacons"; then
      read -r at referer < <(sed -n "$((beacons + 1))p" "$onload_log")
      onload=$(((at - start) / 1000000))
      [ "$referer" = "$access_url" ] || echo "$kind run $run loaded $referer, not $access_url" >&2
      sleep "$settle"
      pss=$(tree_pss_kb "$pid")
    fi
    local tree
    tree=$(process_tree "$pid")
    kill -TERM "$pid" 2>/dev/null || true
    # The next run starts only once this one's processes have all gone.
    # shellcheck disable=SC2086
    wait_for 10 all_gone $tree || kill -KILL $tree 2>/dev/null || true
  fi
  wait "$probe_pid" 2>/dev/null || true
  if [ "$mapped" = NA ] || [ "$onload" = NA ]; then
    echo "$kind run $run: no map or no load event; probe said: $(cat "$home/probe.out" 2>/dev/null)" >&2
    tail -n 5 "$home/stderr" >&2 || true
  fi
  echo "$mapped $onload $pss" | tee "$home/result"
}


# One start of each first, not counted: the session's helpers (the accessibility bus) start then.
measure launcher 0 >/dev/null
measure bare 0 >/dev/null

: >"$work/launcher.txt"
: >"$work/bare.txt"
for run in $(seq "$runs"); do
  if [ $((run % 2)) -eq 1 ]; then order=(launcher bare); else order=(bare launcher); fi
  for kind in "${order[@]}"; do
    result=$(measure "$kind" "$run")
    echo "$result" >>"$work/$kind.txt"
    read -r r_mapped r_onload r_pss r_anon <<<"$result"
    echo "run $run $kind: mapped $r_mapped ms, onload $r_onload ms, PSS $r_pss kB (anon $r_anon kB)" >&2
  done
done

echo
echo "start-up, median of $runs runs (lowest–highest), demo portal $origin"
# Each run's pair (adjacent in time, under the same load) gives a ratio and a difference; their
# medians are steadier than the ratio of the two medians.
paste -d' ' "$work/launcher.txt" "$work/bare.txt" | awk -v runs="$runs" '
  function median(list, n,    i, j, t, v) {
    split(list, v, " "); n = length(v)
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    if (n == 0) return "NA"
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function lowest(list,    v, n, i, m) { n = split(list, v, " "); m = v[1]; for (i = 2; i <= n; i++) if (v[i] < m) m = v[i]; return m }
  function highest(list,    v, n, i, m) { n = split(list, v, " "); m = v[1]; for (i = 2; i <= n; i++) if (v[i] > m) m = v[i]; return m }
  function add(key, value) { if (value != "NA") col[key] = col[key] " " value }
  {
    for (c = 1; c <= 4; c++) { add("l" c, $c); add("b" c, $(c + 4)) }
    if ($1 != "NA" && $5 != "NA") add("rm", $1 / $5)
    if ($2 != "NA" && $6 != "NA") add("ro", $2 / $6)
    if ($3 != "NA" && $7 != "NA") { add("dp", ($3 - $7) / 1024); add("da", ($4 - $8) / 1024) }
  }
  function cell(key, scale) {
    if (col[key] == "") return "NA"
    return sprintf(scale > 1 ? "%.1f (%.0f–%.0f)" : "%.0f (%.0f–%.0f)",
                   median(col[key]) / scale, lowest(col[key]) / scale, highest(col[key]) / scale)
  }
  END {
    printf "%-23s %-20s %-20s %-20s %-20s\n", "", "exec→mapped ms", "exec→onload ms", "tree PSS MB", "tree PSS anon MB"
    printf "%-23s %-20s %-20s %-20s %-20s\n", "launcher (velmoor ns)", cell("l1", 1), cell("l2", 1), cell("l3", 1024), cell("l4", 1024)
    printf "%-23s %-20s %-20s %-20s %-20s\n", "bare WebKitGTK window", cell("b1", 1), cell("b2", 1), cell("b3", 1024), cell("b4", 1024)
    printf "launcher/bare (ratio of medians): mapped %.2f×, onload %.2f×; PSS %+.1f MB (anon %+.1f MB)\n",
           median(col["l1"]) / median(col["b1"]), median(col["l2"]) / median(col["b2"]),
           (median(col["l3"]) - median(col["b3"])) / 1024, (median(col["l4"]) - median(col["b4"])) / 1024
    printf "launcher/bare (median of run pairs):  mapped %.2f×, onload %.2f×; PSS %+.1f MB (anon %+.1f MB)\n",
           median(col["rm"]), median(col["ro"]), median(col["dp"]), median(col["da"])
  }'

if [ -n "${BENCH_TRACE:-}" ]; then
  echo
  echo "launcher start-up steps (VELMOOR_TRACE_STARTUP), median ms after the exec:"
  for dir in "$work"/launcher-[1-9]*; do
    read -r _ start <"$dir/probe.out" || continue
    awk -v start="$start" '$1 == "velmoor-startup" { sub("epoch=", "", $5); print $2, $5 - start / 1e6 }' "$dir/stderr"
    awk '$1 != "NA" { print "(mapped)", $1 } $2 != "NA" { print "(onload-at-portal)", $2 }' "$dir/result"
  done | sort -k1,1 -k2,2n | awk '
    function flush() { if (n) printf "%8.1f  %s\n", v[int((n + 1) / 2)], step }
    $1 != step { flush(); step = $1; n = 0 }
    { v[++n] = $2 }
    END { flush() }' | sort -n
fi
