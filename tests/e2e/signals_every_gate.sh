#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Every signal whose default action ends the process, sent to kavgate while
# it waits for the answer to its question with the terminal in raw mode: each
# ends it by that signal (status 128 + its number) with the terminal's modes
# as they were, the cursor shown and the colours as the terminal's own.
. "$(dirname "$0")/signals_helpers.bash"

KAVGATE="$KAV_BUILD/kavgate"
[ -x "$KAVGATE" ] || fail "no kavgate at $KAVGATE"
question='Do you wish to run it as a rolling demo (y or n)?'

for signal in "${default_ending_signals[@]}"; do
    start_signalled "$KAVGATE"
    wait_for_text "$question"
    kill -s "$signal" "$pid"
    expect_ended_by "$signal" "SIG$signal at kavgate's question"
done
echo "ok (${#default_ending_signals[@]} signals)"
