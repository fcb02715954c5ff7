#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# kavdemo from the build directory: the answer starts kavtor in the chosen
# mode (its first screen shows), kavtor's status comes back through the
# wrapper, and a refused display starts nothing and says why.
. "$(dirname "$0")/gate_helpers.bash"

# The answer | kavtor's command line as ps shows it
for c in "y|$KAVTOR" "n|$KAVTOR -m"; do
    IFS='|' read -r answer command <<<"$c"
    start_run env TERM=xterm-256color COLORTERM=truecolor "$KAV_BUILD/kavdemo"
    wait_for_text "$kavgate_question"
    send_keys "$answer"
    wait_for_text "$kavtor_first_screen"
    pane_processes | grep -qxF -- "$command" || fail "'$command' is not running: $(pane_processes)"
    send_keys q
    expect_ended 1
done

start_run env TERM=dumb "$KAV_BUILD/kavdemo"
expect_ended 10
# kavgate's message, then on the next line why (gate_reasons.sh checks those lines).
e2e_tmux capture-pane -p -J -t e2e | sed '/^$/d' | head -2 | tail -1 | grep -q "^TERM is dumb; " ||
    fail "no reason under the message"
screen_text | head -1 | grep -qxF "$kavgate_refusal" || fail "the message is not on a line of its own"

echo "ok"
