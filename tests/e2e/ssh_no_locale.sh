#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A viewer whose ssh sends no locale at all (the session is in the C locale)
# on a terminal that decodes UTF-8: the demo asks the terminal, and every
# hold of a manual pass still shows the UTF-8 glyphs of kavframes, cell by
# cell, not ASCII look-alikes or the line-drawing set.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"
. "$(dirname "$0")/ssh_helpers.bash"

start_sshd
start_viewer
wait_for_text "Do you wish to run it as a rolling demo (y or n)?"
send_keys n
play_pass indexed256 truecolor
expect_stty_restored
echo "ok ($((frames - 1)) holds over ssh without a locale)"
