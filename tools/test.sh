#!/usr/bin/env bash
# Sets the machine up, checks that the platform-free sources compile for Windows, builds
# everything and runs every test (unit tests on the fake backend, end-to-end tests under an Xvfb
# of their own), then the unit tests again under AddressSanitizer with UndefinedBehaviorSanitizer
# and the worker tests under ThreadSanitizer, each in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/check-windows-compile.sh
cmake -S . -B build -G Ninja -DVELMOOR_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash tools/sanitize.sh asan
bash tools/sanitize.sh tsan
