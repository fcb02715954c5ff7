#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Stopping and resuming kavtor: SIGTSTP sent from outside at a hold, Ctrl+Z in
# the middle of an animation, a SIGCONT that follows no stop, and a start in
# the background brought to the foreground with fg. While it is
# stopped the shell has its own modes back; on resume the whole screen is
# painted again as the hold shows it (every glyph, colour and the cursor);
# no key reaches the demo that the viewer did not type.
. "$(dirname "$0")/signals_helpers.bash"

animated_hold=22
selector_hold=14
# Hold 47 of chapter b: then a dialog closes onto the administrator's screen.
admin_animated_hold=47

# Stopped: the shell says so, and has its modes and a visible cursor.
expect_stopped() {  # what
    wait_for_text "Stopped"
    send_keys "stty -g > $E2E_DIR/stty.stopped; echo stopped-modes-saved" Enter
    wait_for_text "stopped-modes-saved"
    cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.stopped" ||
        fail "$1: modes while stopped: $(cat "$E2E_DIR/stty.before") -> $(cat "$E2E_DIR/stty.stopped")"
    expect_eq "$1: cursor shown while stopped" "$(e2e_tmux display -p -t e2e '#{cursor_flag}')" "1"
    rm -f "$E2E_DIR/stty.stopped"
}

start_job_shell
start_job -m

go_to_hold $selector_hold
kill -s TSTP "$pid"
expect_stopped "SIGTSTP at hold $selector_hold"
send_keys fg Enter
wait_for_frame $selector_hold "resumed at hold $selector_hold"
expect_frame_stays $selector_hold "resumed at hold $selector_hold"

kill -s CONT "$pid"
wait_for_frame $selector_hold "SIGCONT without a stop"
expect_one_space_one_hold $selector_hold "SIGCONT without a stop"

go_to_hold $animated_hold $((selector_hold + 1))
go_into_animation_after $animated_hold
send_keys C-z
expect_stopped "Ctrl+Z in an animation"
send_keys fg Enter
# The animation plays on to its hold, which shows whole.
wait_for_frame $((animated_hold + 1)) "resumed in an animation"
expect_frame_stays $((animated_hold + 1)) "resumed in an animation"
expect_one_space_one_hold $((animated_hold + 1)) "resumed in an animation"

go_to_hold $admin_animated_hold $((animated_hold + 2))
go_into_animation_after $admin_animated_hold
kill -s TSTP "$pid"
expect_stopped "SIGTSTP in an animation over the administrator's screen"
send_keys fg Enter
wait_for_frame $((admin_animated_hold + 1)) "resumed over the administrator's screen"
expect_one_space_one_hold $((admin_animated_hold + 1)) "resumed over the administrator's screen"

send_keys q
expect_ended_cleanly 1 "quit after resuming"

# Started with &, it stops at once, as a terminal program does, rather than
# draw under the shell; fg then shows the first hold whole before any key.
rm -f "$E2E_DIR/pid"
send_keys "bash -c 'echo \$\$ > $E2E_DIR/pid; exec \"\$0\" \"\$@\"' $KAVTOR -m &" Enter
limit=$((SECONDS + E2E_TIMEOUT))
until [ -s "$E2E_DIR/pid" ] && [ "$(ps -o stat= -p "$(cat "$E2E_DIR/pid")" | cut -c1)" = T ]; do
    [ $SECONDS -lt $limit ] || fail "started in the background: not stopped"
    sleep 0.1
done
pid=$(cat "$E2E_DIR/pid")
send_keys fg Enter
wait_for_frame 1 "started in the background, then fg"
expect_frame_stays 1 "started in the background, then fg"
expect_one_space_one_hold 1 "started in the background, then fg"
send_keys q
expect_ended_cleanly 1 "quit after a start in the background"
echo "ok"
