#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A whole manual pass, a space at each hold: status 0 and the exit screen
# cleared in the terminal's own colours with the cursor at column 1, row 3.
. "$(dirname "$0")/lib.bash"

# Screen and cursor together, to see when the demo has moved on.
snapshot() {
    e2e_tmux capture-pane -p -e -t e2e
    cursor
}

# Waits until the screen has stood still for a moment: a hold, or a long
# pause in an animation (a space sent then is typed ahead for the next hold).
wait_until_still() {
    local before now limit=$((SECONDS + 60))
    before=$(snapshot)
    while [ $SECONDS -lt $limit ]; do
        sleep 0.4
        [ -s "$E2E_DIR/status" ] && return 0
        now=$(snapshot)
        [ "$now" = "$before" ] && return 0
        before=$now
    done
    fail "the screen never stood still"
}

# The pass's hold count, from the same storyboard played headless.
holds=$("$KAV_BUILD/kavframes" | grep -c '"kind":"hold"') || fail "kavframes failed"
stepped=3
[ "$holds" -gt $stepped ] || fail "only $holds holds in a pass"

start_kavtor -m
wait_for_text "* Open Architecture"
# The first holds one space at a time, each once the screen stands still...
for _ in $(seq 1 $stepped); do
    before=$(snapshot)
    send_keys Space
    changed_by=$((SECONDS + 3))
    while [ $SECONDS -lt $changed_by ] && [ "$(snapshot)" = "$before" ]; do sleep 0.1; done
    wait_until_still
done
# ...then the rest typed ahead: each satisfies one hold as it comes.
spaces=()
for _ in $(seq $((stepped + 1)) "$holds"); do spaces+=(Space); done
send_keys "${spaces[@]}"

expect_eq "exit status" "$(wait_for_status 280)" "0"
expect_stty_restored
expect_final_clear "exit screen"
expect_eq "cursor" "$(cursor)" "0,2"
echo "ok ($holds holds)"
