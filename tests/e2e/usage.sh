#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A bad first argument: the usage text at the terminal's own cursor, in its
# own colours, with nothing cleared, and status 1.
. "$(dirname "$0")/lib.bash"

start_kavtor -M
expect_eq "exit status" "$(wait_for_status)" "1"
expect_stty_restored
expect_blank_row 1
expect_eq "row 2" "$(cells_text 1 2 22)" "Usage is kavtor [ -m ]"
expect_blank_row 3
expect_eq "row 4" "$(cells_text 1 4 39)" 'Where -m means to run in "manual" mode'
expect_eq "its colours" "$(cell_colours 1 2)" "default default"
# No newline after the last line: the cursor stays at its end.
expect_eq "cursor" "$(cursor)" "38,3"
echo "ok"
