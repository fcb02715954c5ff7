#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# SIGTERM, SIGINT, SIGHUP and SIGQUIT sent to kavtor while its terminal has
# stopped reading for longer than its pty holds: each ends the demo by that
# signal within a second, and once the reader comes back the terminal's
# modes are those from before.
. "$(dirname "$0")/stall_helpers.bash"

for signal in TERM INT HUP QUIT; do
    stall text:Industry read:stop "${repaints[@]}" signal:$signal ended:1000
    took=$(reported "ended after")
    left=$(reported left)
    # What a pty holds depends on the sizes of the writes (from about 11 to
    # 20 KiB): more than two whole repaints left unread is a full one.
    [ "$left" -ge 8192 ] || fail "SIG$signal: only $left bytes were left unread, the pty never filled"
    expect_line() { grep -qx "$1" <<< "$report" || fail "SIG$signal: no \"$1\""; }
    expect_line "exit signal=$signal"
    expect_line "modes restored"
    echo "SIG$signal: ended $took ms after it was sent, $left bytes unread"
done
echo "ok"
