#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# q in a rolling hold: status 1, the terminal's modes as they were, the quit
# screen left standing (blank, erased in the terminal's own colours, cursor
# at column 1, row 3), and what the shell prints next comes in those colours.
. "$(dirname "$0")/lib.bash"

E2E_AFTER_TEXT="after" start_kavtor
wait_for_text "* Open Architecture"
send_keys q
expect_eq "exit status" "$(wait_for_status)" "1"
expect_stty_restored

wait_for_text "after"
expect_blank_row 1
expect_blank_row 25
expect_default_colours "quit screen"
# The wrapper printed "after" where kavtor left the cursor, after the reset.
expect_eq "text after exit" "$(cells_text 1 3 5)" "after"
expect_eq "its colours" "$(cell_colours 1 3)" "default default"
expect_eq "cursor" "$(cursor)" "5,2"
expect_eq "cursor shown" "$(e2e_tmux display -p -t e2e '#{cursor_flag}')" "1"
echo "ok"
