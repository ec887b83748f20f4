#!/usr/bin/env bash
# The backend conformance suite's GTK cases on an Xvfb of their own, with a private home and the
# web engine's container settings. Run under dbus-run-session.
#   gtk_conformance_test.sh <test_conformance>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../desktop/xvfb-env.sh"
trap desktop_cleanup EXIT
desktop_start
export WEBKIT_DISABLE_COMPOSITING_MODE=1
"$1" --gtest_filter='Backends/BackendConformance.*/Gtk'
