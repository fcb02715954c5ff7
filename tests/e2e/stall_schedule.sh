#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Rolling kavtor against a terminal that reads normally, slowly (64 bytes
# every 50 ms), pauses for half a second, or stops for longer than its pty
# holds: the bullets of the feature slides reach the terminal on the
# storyboard's schedule whatever it does, but for the ones due while it did
# not read, and after a stop the newest screen comes at once.
. "$(dirname "$0")/stall_helpers.bash"

# How far a screen may come from its time: far less than any stall here.
slack_ms=400

# The bullets' lateness against the schedule, which starts from the second
# bullet (the first comes after the probe and the first frame, which a slow
# reader takes a while over); sets late[k] for bullets 1 to 3.
lateness() {  # what
    local t1 k
    t1=$(reported "seen Industry at")
    late=()
    for k in 2 3; do
        late[k]=$(($(reported "seen ${bullet_words[k]} at") - t1 - (k - 1) * bullet_period_ms))
    done
    echo "$1: bullets 3 and 4 at ${late[2]} and ${late[3]} ms from their times"
}

on_time() {  # what, bullet
    [ "${late[$2]#-}" -le $slack_ms ] || fail "$1: bullet $(($2 + 1)) came ${late[$2]} ms from its time"
}

words=("${bullet_words[@]/#/text:}")

stall "${words[@]}" signal:TERM ended:1000
lateness "normal reader"
on_time "normal reader" 2
on_time "normal reader" 3

stall read:slow "${words[@]}" signal:TERM ended:1000
lateness "slow reader"
on_time "slow reader" 2
on_time "slow reader" 3

# A pause from 200 ms before the third bullet is due to 300 ms after.
stall text:Architecture text:Industry after:2800 read:stop sleep:500 read:normal \
    text:Distributed text:Workstations signal:TERM ended:1000
lateness "pausing reader"
[ "${late[2]}" -ge 0 ] && [ "${late[2]}" -le $((300 + slack_ms)) ] ||
    fail "pausing reader: bullet 3 came ${late[2]} ms from its time, not at the end of the pause"
on_time "pausing reader" 3

# A stop from the second bullet to 1.5 s after the third was due; the
# repaints meanwhile fill the pty.
stall text:Architecture text:Industry read:stop "${repaints[@]}" after:4500 read:normal buffered \
    text:Distributed text:Workstations signal:TERM ended:1000
lateness "stopped reader"
buffered=$(reported buffered)
# What a pty holds depends on the sizes of the writes (from about 11 to
# 20 KiB): more than two whole repaints waiting is a full one.
[ "$buffered" -ge 8192 ] || fail "stopped reader: only $buffered bytes waited, the pty never filled"
[ $((late[2] - 1500)) -le $slack_ms ] ||
    fail "stopped reader: bullet 3 came $((late[2] - 1500)) ms after the reader came back"
on_time "stopped reader" 3
echo "stopped reader: $buffered bytes waited; the newest screen $((late[2] - 1500)) ms after the reader came back"
echo "ok"
