#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# 24-bit colour over ssh: the viewer's COLORTERM where its ssh sends it
# (SendEnv) and the recipe accepts it (AcceptEnv), or a terminfo entry with
# RGB (tmux-direct) without it; a COLORTERM the client keeps to itself does
# not reach the demo. Checked on the first holds of a manual pass against
# kavframes, cell by cell, then q.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"
. "$(dirname "$0")/ssh_helpers.bash"

start_sshd
holds=3

# what | mode expected | mode that must not match | viewer's environment | what its ssh sends
cases=(
    "COLORTERM sent|truecolor|indexed256|COLORTERM=truecolor|LANG COLORTERM"
    "RGB in terminfo|truecolor|indexed256|TERM=tmux-direct|LANG"
    "COLORTERM not sent|indexed256|truecolor|COLORTERM=truecolor|LANG"
)
for row in "${cases[@]}"; do
    IFS='|' read -r what mode other env sent <<<"$row"
    start_viewer LANG=C.UTF-8 "$env" -- -o "SendEnv=$sent"
    wait_for_text "Do you wish to run it as a rolling demo (y or n)?"
    send_keys n
    wait_for_frame "$mode" 1
    if compares "$other" 1; then fail "$what: frame 1 matched in $other colours too"; fi
    for k in $(seq 2 $holds); do
        send_keys Space
        wait_for_frame "$mode" "$k"
    done
    send_keys q
    expect_eq "$what: status" "$(wait_for_status)" 1
    expect_stty_restored
done
echo "ok (${#cases[@]} ways, $holds holds each)"
