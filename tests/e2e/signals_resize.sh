#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Window changes under kavtor: made smaller than 80 x 25 (in columns, in rows)
# at a hold and in the middle of an animation, it shows the size notice and
# plays on; made large enough again, it paints the whole screen as it stands
# (every glyph, colour and the cursor), and no key reaches the demo that the
# viewer did not type.
. "$(dirname "$0")/signals_helpers.bash"

animated_hold=22
selector_hold=14
# Hold 47 of chapter b: then a dialog closes onto the administrator's screen.
admin_animated_hold=47

resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }
expect_notice() {  # cols, rows
    wait_for_text "kavtor needs 80 x 25; this is $1 x $2"
}

start_job_shell
start_job -m

go_to_hold $selector_hold
resize 60 20
expect_notice 60 20
# Half a screen wide, the notice still shows whole, both sizes.
resize 40 20
expect_notice 40 20
resize 80 25
wait_for_frame $selector_hold "enlarged at hold $selector_hold"
expect_frame_stays $selector_hold "enlarged at hold $selector_hold"
resize 80 24
expect_notice 80 24
resize 80 25
wait_for_frame $selector_hold "a row back at hold $selector_hold"
expect_one_space_one_hold $selector_hold "a row back at hold $selector_hold"

# Made smaller in the animation after hold K, which plays on unseen to its
# hold; enlarged, the pane shows that hold.
shrink_in_animation_after() {  # K, cols, rows, what
    go_into_animation_after "$1"
    resize "$2" "$3"
    expect_notice "$2" "$3"
    sleep 2
    resize 80 25
    wait_for_frame $(($1 + 1)) "$4"
    expect_frame_stays $(($1 + 1)) "$4"
    expect_one_space_one_hold $(($1 + 1)) "$4"
}

go_to_hold $animated_hold $((selector_hold + 1))
shrink_in_animation_after $animated_hold 79 25 "enlarged after an animation"
go_to_hold $admin_animated_hold $((animated_hold + 2))
shrink_in_animation_after $admin_animated_hold 80 20 "enlarged over the administrator's screen"

send_keys q
expect_ended_cleanly 1 "quit after resizing"
echo "ok"
