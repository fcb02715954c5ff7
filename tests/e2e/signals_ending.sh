#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# SIGTERM, SIGHUP and SIGINT sent to kavtor while a screen holds, in the middle
# of an animation and while a rolling demo is suspended: each ends the demo by
# that signal (status 128 + its number), with the terminal's modes as they
# were, the cursor shown and the shell's prompt in its own colours.
. "$(dirname "$0")/signals_helpers.bash"

# Hold 22 waits before the typed "dir" of the desktop tour, an animation of
# a second and a half.
animated_hold=22
selector_hold=14

for signal in TERM HUP INT; do
    status=$((128 + $(kill -l "$signal")))

    start_job_shell
    start_job -m
    go_to_hold $selector_hold
    kill -s "$signal" "$pid"
    expect_ended_cleanly $status "SIG$signal at hold $selector_hold"

    start_job_shell
    start_job -m
    go_to_hold $animated_hold
    go_into_animation_after $animated_hold
    kill -s "$signal" "$pid"
    expect_ended_cleanly $status "SIG$signal in an animation"

    start_job_shell
    start_job
    suspend_rolling_demo "SIG$signal"
    kill -s "$signal" "$pid"
    expect_ended_cleanly $status "SIG$signal while suspended"
done
echo "ok"
