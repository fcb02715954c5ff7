#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# s then q in a rolling hold: the screen cleared in the scene's colours and
# "Program terminated prematurely by user!" left standing at the top left in
# those colours, status 1, the modes restored.
. "$(dirname "$0")/lib.bash"

start_kavtor
wait_for_text "* Open Architecture"
send_keys s
send_keys q
expect_eq "exit status" "$(wait_for_status)" "1"
expect_stty_restored
expect_eq "message" "$(row_text 1)" "$(printf '%-80s' 'Program terminated prematurely by user!')"
expect_eq "message colours" "$(cell_colours 1 1)" "38;5;231 48;5;19"
expect_eq "cleared in the scene's colours" "$(cell_colours 60 20)" "38;5;231 48;5;19"
expect_blank_row 2
expect_eq "cursor" "$(cursor)" "0,1"
echo "ok"
