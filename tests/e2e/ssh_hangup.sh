#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A viewer that goes away mid-demo: a client killed outright closes its
# connection, sshd closes the pty, and kavtor ends at once; a client that
# falls silent without closing anything (stopped here, as a network cut or a
# suspended laptop would leave it) is noticed by the recipe's alive check,
# with the values the recipe ships, and kavtor ends soon after. sshd (9.2)
# asks only once nothing has moved for ClientAliveInterval seconds and gives
# up after about 2 * interval * (count + 1) of such quiet; the rolling demo
# falls quiet for a viewer that no longer answers within 15 s (the gaps
# between its frames doubling from 1 s), so 15 + 2 * interval * (count + 1)
# is the bound docs/kiosk.md states, here with a few seconds for a busy
# machine. In rolling and in manual mode.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/ssh_helpers.bash"

alive_limit=$((15 + 2 * SSH_ALIVE_INTERVAL * (SSH_ALIVE_COUNT + 1)))
# Beyond that: the time sshd takes to end the session, and a busy machine.
slack=5

# kavtor on the server has ended within LIMIT seconds of now.
expect_server_end() {  # what, pid, limit
    local start=$SECONDS
    while kill -0 "$2" 2>/dev/null; do
        [ $((SECONDS - start)) -le "$3" ] || fail "$1: kavtor still runs on the server after $3 s"
        sleep 0.1
    done
}

# how | kavtor's arguments | text to wait for | seconds allowed
cases=(
    "killed|-m|Open Architecture|$slack"
    "killed||Open Architecture|$slack"
    "silent|-m|Open Architecture|$((alive_limit + slack))"
    "silent||Open Architecture|$((alive_limit + slack))"
)
for row in "${cases[@]}"; do
    IFS='|' read -r how args text limit <<<"$row"
    what="client $how, kavtor ${args:-rolling}"
    # A kiosk that runs kavtor itself, in the mode of the case.
    start_sshd "$KAV_BUILD/kavtor $args"
    start_viewer LANG=C.UTF-8 -- -o SendEnv=LANG
    wait_for_text "$text"
    demo=$(wait_for_server kavtor)
    client=$(viewer_pid)
    [ -n "$client" ] || fail "$what: no ssh client in the pane"
    case $how in
        killed) kill -KILL "$client" ;;
        silent)
            kill -STOP "$client"
            # Still on for a while: only the alive check can end it.
            sleep 0.5
            kill -0 "$demo" 2>/dev/null || fail "$what: kavtor ended before the alive check"
            ;;
    esac
    start=$SECONDS
    expect_server_end "$what" "$demo" "$limit"
    echo "$what: kavtor ended after $((SECONDS - start)) s (at most $limit)"
    kill -KILL "$client" 2>/dev/null
    stop_sshd
done
echo "ok (${#cases[@]} ways a viewer goes)"
