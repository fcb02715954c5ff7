#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The player page, a still and the contact sheet in headless Chromium (Debian's; no
# browser is downloaded): builds the player page, installs the pinned
# browser driver into the build directory and runs tests/browser/reel.test.cjs.
# Skipped where chromium or node is not on PATH, or the npm registry cannot
# be reached to install them.
set -u
. "$(dirname "$0")/browser_lib.bash"

if ! cmake --build "$KAV_BUILD" --target kavreel_player >"$work/build.log" 2>&1; then
    skip_if_registry_unreachable
    cat "$work/build.log"
    fail "the player page did not build"
fi

driver="$KAV_BUILD/browser-test"
install_browser_driver "$driver"

"$KAV_BUILD/kavreel" sheet -o "$work/sheet.html" || fail "kavreel sheet failed"
"$KAV_BUILD/kavframes" >"$work/frames.jsonl" || fail "kavframes failed"

NODE_PATH="$driver/node_modules" node "$KAV_SOURCE/tests/browser/reel.test.cjs" \
    --chromium "$CHROMIUM" --page "$KAV_BUILD/kavreel-player.html" \
    --sheet "$work/sheet.html" --frames "$work/frames.jsonl" --kavreel "$KAV_BUILD/kavreel" || fail "browser checks"
