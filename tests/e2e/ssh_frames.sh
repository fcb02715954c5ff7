#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The kiosk recipe through a real sshd: kavdemo asks, `n` starts the manual
# demo, and every hold of the pass, with the exit screen, shows in the
# viewer's terminal cell by cell as kavframes has it; the pass ends the
# session with status 0 and the viewer's terminal modes as before. The
# viewer's tmux pane says TERM=xterm-256color, as many set default-terminal:
# the kiosk learns nothing of tmux but what the start-up probe shows.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"
. "$(dirname "$0")/ssh_helpers.bash"

start_sshd
start_viewer LANG=C.UTF-8 TERM=xterm-256color -- -o SendEnv=LANG
wait_for_text "Do you wish to run it as a rolling demo (y or n)?"
send_keys n
play_pass indexed256 truecolor
expect_stty_restored
echo "ok ($((frames - 1)) holds over ssh)"
