#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# kavgate in a real terminal: the text and the question at the cursor, the
# echoed answer, the status each answer gives, and the terminal's modes
# restored after the raw key read.
. "$(dirname "$0")/gate_helpers.bash"

gate=(env TERM=xterm-256color COLORTERM=truecolor "$KAVGATE")

# The whole text, line by line from column 1, as the viewer sees it.
start_run "${gate[@]}"
wait_for_text "$kavgate_question"
send_keys y
expect_ended 1
expected="Welcome to the Kestrovanne demo program.

In order to run this program you need either an EGA or a
VGA graphics display card.

You may either run this demo as a rolling demo or
have the demo pause at each screen waiting for
the space bar to be pressed.  You may also quit
the demo at any time by hitting 'q' or pause the
the rolling demo by pressing 's'.  Hit return to
restart the demo.


${kavgate_question}y[1]"
expect_eq "text on the screen" "$(screen_text | sed -n 1,14p)" "$expected"

# The key as tmux sends it | the status | the question's row afterwards (an
# Enter echoes a carriage return, so the status lands at column 1).
cases=(
    "Y|1|${kavgate_question}Y[1]"
    "n|2|${kavgate_question}n[2]"
    "N|2|${kavgate_question}N[2]"
    "Space|2|${kavgate_question} [2]"
    "Enter|2|[2]${kavgate_question:3}"
    "Up|2|${kavgate_question}[2]"
)
for c in "${cases[@]}"; do
    IFS='|' read -r key status line <<<"$c"
    start_run "${gate[@]}"
    wait_for_text "$kavgate_question"
    send_keys "$key"
    expect_ended "$status"
    expect_eq "row 14 after $key" "$(row_text 14 | sed 's/ *$//')" "$line"
done

# An interrupt at the question ends kavgate by the signal, modes restored.
start_run "${gate[@]}"
wait_for_text "$kavgate_question"
send_keys C-c
expect_ended 130

# Arguments are ignored.
start_run "${gate[@]}" -m --help
wait_for_text "$kavgate_question"
send_keys y
expect_ended 1

echo "ok"
