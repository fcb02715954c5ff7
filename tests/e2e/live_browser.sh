#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The live page (the demo's web build on its VGA canvas) in headless
# Chromium (Debian's; no browser is downloaded): installs the pinned browser
# driver into the build directory and runs tests/browser/live.test.cjs
# against kavreel's stills, kavframes' rows and the recording's hold times.
# Skipped where the page was not built (no emscripten), where chromium or
# node is not on PATH, or where the npm registry cannot be reached.
set -u
. "$(dirname "$0")/browser_lib.bash"
[ -e "$KAV_BUILD/kavtor.html" ] || { echo "the web page is not built (no emscripten): skipped"; exit 77; }

# Its own copy of the driver: the player page's check installs one at the same time.
driver="$KAV_BUILD/browser-test-live"
install_browser_driver "$driver"

"$KAV_BUILD/kavreel" sheet --format png -o "$work/sheet.png" || fail "kavreel sheet failed"
"$KAV_BUILD/kavreel" cast -o "$work/pass.cast" || fail "kavreel cast failed"
"$KAV_BUILD/kavframes" >"$work/frames.jsonl" || fail "kavframes failed"

NODE_PATH="$driver/node_modules" node "$KAV_SOURCE/tests/browser/live.test.cjs" \
    --chromium "$CHROMIUM" --page "$KAV_BUILD/kavtor.html" --sheet "$work/sheet.png" \
    --frames "$work/frames.jsonl" --cast "$work/pass.cast" || fail "browser checks"
