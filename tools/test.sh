#!/usr/bin/env bash
# Sets the machine up, checks that the platform-free sources compile for Windows, builds
# everything and runs every test (unit tests on the fake backend, end-to-end tests under an Xvfb
# of their own), then the unit tests again under AddressSanitizer with UndefinedBehaviorSanitizer
# and the worker tests under ThreadSanitizer, each in a build folder of its own; last the Windows
# program, cross-built, and its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
stage() { echo "test.sh: $1 done after $((SECONDS - started)) s"; }
bash tools/setup.sh
bash tools/check-windows-compile.sh
cmake -S . -B build -G Ninja -DVELMOOR_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
stage "Linux build and tests"
bash tools/sanitize.sh asan
bash tools/sanitize.sh tsan
stage "sanitizer runs"
bash tools/build-win32.sh
bash tools/test-win32.sh
stage "Windows build and tests"
