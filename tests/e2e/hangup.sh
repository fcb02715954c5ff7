#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A terminal that goes away (its pty master closed) under a demo that ignores
# the hang-up, as under nohup: the demo does not play on unseen, but ends
# within a second as the hang-up would have ended it (status 129), in
# rolling and manual mode, at a hold and in the middle of an animation.
. "$(dirname "$0")/signals_helpers.bash"

# Hold 22 waits before the typed "dir" of the desktop tour, an animation of
# a second and a half.
animated_hold=22

start_hung_up() {  # kavtor arguments
    cat > "$E2E_DIR/run.sh" <<EOS
trap '' HUP
export TERM=xterm-256color
# The pid is on file before kavtor draws a thing.
bash -c 'echo \$\$ > "$E2E_DIR/pid"; exec "\$0" "\$@"' "$KAVTOR" "\$@" &
wait \$!
echo \$? > "$E2E_DIR/status.part" && mv "$E2E_DIR/status.part" "$E2E_DIR/status"
EOS
    rm -f "$E2E_DIR/status" "$E2E_DIR/pid"
    fresh_server
    e2e_tmux new-session -d -x 80 -y 25 -s e2e bash "$E2E_DIR/run.sh" "$@" || fail "tmux did not start"
    wait_for_text "* Open Architecture"
    pid=$(cat "$E2E_DIR/pid")
    [ -n "$pid" ] || fail "no pid"
}

# Closes the terminal; the demo must be gone within a second, status 129.
expect_ends_on_hangup() {  # what
    local start=${EPOCHREALTIME/./} limit=$((SECONDS + E2E_TIMEOUT))
    e2e_tmux kill-server
    until [ -s "$E2E_DIR/status" ]; do
        [ $SECONDS -lt $limit ] || { kill "$pid"; fail "$1: the demo played on without its terminal"; }
        sleep 0.05
    done
    local took_ms=$(((${EPOCHREALTIME/./} - start) / 1000))
    expect_eq "$1: exit status" "$(cat "$E2E_DIR/status")" "129"
    [ "$took_ms" -lt 1000 ] || fail "$1: ended $took_ms ms after the terminal went"
    echo "$1: ended $took_ms ms after the terminal went"
}

start_hung_up
sleep 0.5
expect_ends_on_hangup "rolling, at a hold"

start_hung_up -m
expect_ends_on_hangup "manual, at a hold"

start_hung_up -m
go_to_hold $animated_hold
go_into_animation_after $animated_hold
expect_ends_on_hangup "manual, in an animation"
echo "ok"
