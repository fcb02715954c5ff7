#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# No key leads a kiosk viewer to a shell. At the mode question and at a hold
# of the manual demo, each of q, Ctrl+C, Ctrl+\, Ctrl+Z and Ctrl+D either
# ends the session (and with it everything sshd ran for it) or leaves the
# question or the demo going on a raw terminal: typed text is not echoed,
# runs nothing, and the keys after it still act. The viewer's terminal
# modes are as before every time.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"
. "$(dirname "$0")/ssh_helpers.bash"

start_sshd
question="Do you wish to run it as a rolling demo (y or n)?"
# A command line a shell would echo and run (no space or q in it: at a
# manual hold those would act).
probe='echo${IFS}kiosk-$((6*7))'

expect_no_shell() {  # what
    send_keys -l "$probe"
    send_keys Enter
    sleep 0.5
    screen_text | grep -qF -e 'kiosk-' -e 'IFS' && fail "$1: the typed text reached a shell or was echoed"
    return 0
}

# The session is over: ssh ended with that status, sshd runs nothing more
# for it, and the viewer's modes are as before.
expect_ended() {  # what, status
    expect_eq "$1: ssh status" "$(wait_for_status)" "$2"
    local limit=$((SECONDS + E2E_TIMEOUT))
    while [ -n "$(server_pids kavtor)$(server_pids kavgate)$(server_pids kavdemo)" ]; do
        [ $SECONDS -lt $limit ] || fail "$1: still running on the server after the session ended"
        sleep 0.1
    done
    expect_stty_restored
}

# place | key | outcome: "ends N" (ssh's status), "manual" (the key answers
# the question: the manual demo starts) or "goes on"
cases=(
    "question|q|manual"
    "question|C-c|ends 255"
    "question|C-\\|ends 255"
    "question|C-z|goes on"
    "question|C-d|manual"
    "demo|q|ends 1"
    "demo|C-c|ends 255"
    "demo|C-\\|ends 255"
    "demo|C-z|goes on"
    "demo|C-d|goes on"
)
for row in "${cases[@]}"; do
    IFS='|' read -r place key outcome <<<"$row"
    what="$key at the $place"
    start_viewer LANG=C.UTF-8 -- -o SendEnv=LANG
    wait_for_text "$question"
    if [ "$place" = demo ]; then
        send_keys n
        wait_for_frame indexed256 1
    fi
    send_keys "$key"
    case $outcome in
        ends*)
            expect_ended "$what" "${outcome#ends }"
            continue
            ;;
        manual)
            wait_for_frame indexed256 1
            ;;
        "goes on")
            if [ "$place" = question ]; then
                # Any key would answer: the question still stands, then n does.
                sleep 0.5
                screen_text | grep -qF "$question" || fail "$what: the question went away"
                [ -n "$(server_pids kavgate)" ] || fail "$what: kavgate is not asking any more"
                send_keys n
            else
                expect_no_shell "$what"
            fi
            wait_for_frame indexed256 1
            ;;
    esac
    # The demo's own keys still act: space goes on, q ends the session.
    send_keys Space
    wait_for_frame indexed256 2
    send_keys q
    expect_ended "$what, then space and q" 1
done
echo "ok (${#cases[@]} keys and places)"
