#!/usr/bin/env bash
# Builds the unit tests (and the fuzz corpus replays) with sanitizers in a build folder of their
# own and runs them; the desktop and end-to-end tests stay out.
#   tools/sanitize.sh asan   AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan
#   tools/sanitize.sh tsan   ThreadSanitizer, in build-tsan
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-}"
# -O1 with line tables only: the stacks name file and line, and a build without a compiler cache
# stays within the CI's time.
common="-O1 -g1 -fno-omit-frame-pointer"
unit_programs=(test_support test_platform test_net test_web test_gtk test_app test_launcher test_game test_package test_conformance
  test_supportchat test_system fuzz_ini_file fuzz_command_line fuzz_text_coding fuzz_js_dispatch
  fuzz_bridge_wire fuzz_uninstall_list fuzz_package fuzz_vip_header fuzz_vip_info fuzz_hand_over fuzz_error_page)
# The programs whose tests run workers beside the user-interface thread: cache clearing, the
# worker pool, the game window's workers, the chat plug-in's watcher and the running program's
# listener for later starts.
worker_programs=(test_platform test_conformance test_launcher test_game test_supportchat test_system)
case "$kind" in
  asan) flags="$common -fsanitize=address,undefined -fno-sanitize-recover=undefined"; programs=("${unit_programs[@]}") ;;
  tsan) flags="$common -fsanitize=thread"; programs=("${worker_programs[@]}") ;;
  *) echo "usage: $0 asan|tsan" >&2; exit 2 ;;
esac
build="${VELMOOR_SANITIZE_BUILD:-$root/build-$kind}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
  -DVELMOOR_BENCH=OFF >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }

cmake --build "$build" --target "${programs[@]}" || exit 1

suppressions="$root/tools/sanitizers"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:suppressions=$suppressions/asan.supp}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$suppressions/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# GIO's system proxy resolver asks libproxy on a thread pool of its own, ordered by GLib's
# futex-based waits that ThreadSanitizer cannot see; the direct resolver keeps lookups on the
# caller's thread.
[ "$kind" = tsan ] && export GIO_USE_PROXY_RESOLVER=dummy
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp}"

# Every test of the programs built above (programs not built register a "_NOT_BUILT" test). The
# installation tests (they run the program), the desktop and end-to-end tests and the demo
# portal's own tests are left to the ordinary build.
start=$(date +%s)
skip='^(desktop_|launcher_desktop|tray_desktop|e2e_|demo_)|_NOT_BUILT$'
[ "$kind" = tsan ] && skip="$skip|^fuzz_replay_"
ctest --test-dir "$build" -j2 --output-on-failure -E "$skip" \
  --timeout 600
status=$?
echo "$kind: tests ran in $(( $(date +%s) - start )) s"
exit $status
