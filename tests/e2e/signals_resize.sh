#!/usr/bin/env bash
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
expect_notice() {  # cols, rows: the notice is cut to the terminal's width
    local notice="kavtor needs a terminal of at least 80 x 25; this one is $1 x $2"
    local shown=${notice:0:$1}
    wait_for_text "${shown%"${shown##*[! ]}"}"
}

start_job_shell
start_job -m

go_to_hold $selector_hold
resize 60 20
expect_notice 60 20
resize 80 25
wait_for_frame $selector_hold "enlarged at hold $selector_hold"
expect_frame_stays $selector_hold "enlarged at hold $selector_hold"
resize 80 24
expect_notice 80 24
resize 80 25
wait_for_frame $selector_hold "a row back at hold $selector_hold"
expect_one_space_one_hold $selector_hold "a row back at hold $selector_hold"

go_to_hold $animated_hold $((selector_hold + 1))
go_into_animation_after $animated_hold
resize 79 25
expect_notice 79 25
# The animation plays on unseen to its hold; enlarged, the pane shows that.
sleep 2
resize 80 25
wait_for_frame $((animated_hold + 1)) "enlarged after an animation"
expect_frame_stays $((animated_hold + 1)) "enlarged after an animation"
expect_one_space_one_hold $((animated_hold + 1)) "enlarged after an animation"

go_to_hold $admin_animated_hold $((animated_hold + 2))
go_into_animation_after $admin_animated_hold
resize 80 20
expect_notice 80 20
sleep 1.5
resize 80 25
wait_for_frame $((admin_animated_hold + 1)) "enlarged over the administrator's screen"
expect_one_space_one_hold $((admin_animated_hold + 1)) "enlarged over the administrator's screen"

send_keys q
expect_ended_cleanly 1 "quit after resizing"
echo "ok"
