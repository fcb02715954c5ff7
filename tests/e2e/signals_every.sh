#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Every signal whose default action ends the process, sent to kavtor while a
# screen holds and in the middle of an animation: each ends the demo by that
# signal (status 128 + its number) with the terminal's modes as they were,
# the cursor shown and the colours reset for what is printed next.
. "$(dirname "$0")/signals_helpers.bash"

# Hold 22 waits before the typed "dir" of the desktop tour, an animation of
# a second and a half.
animated_hold=22
held=2

for signal in "${default_ending_signals[@]}"; do
    start_signalled "$KAVTOR" -m
    go_to_hold $held
    kill -s "$signal" "$pid"
    expect_ended_by "$signal" "SIG$signal at hold $held"

    start_signalled "$KAVTOR" -m
    go_to_hold $animated_hold
    go_into_animation_after $animated_hold
    kill -s "$signal" "$pid"
    expect_ended_by "$signal" "SIG$signal in an animation"
done
echo "ok (${#default_ending_signals[@]} signals)"
