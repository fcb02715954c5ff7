#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Ctrl+Z (or SIGTSTP) where no job-control shell is above the demo, as under a
# forced command over ssh: nothing would take the terminal back, and the
# kernel discards the stop. The terminal stays the demo's (its palette is
# reset once, on the way out, not for a stop), nothing stops, and the keys
# still act. Under a shell the same key stops it as before
# (compat_linux_palette, signals_resume).
. "$(dirname "$0")/compat_helpers.bash"

expect_went_on() {  # what, exit line
    report_has "$2" || fail "$1: no \"$2\""
    report_has stopped && fail "$1: it stopped"
    [ "$(report_value charset)" = "ascii cursor shown" ] || fail "$1: left as $(report_value charset)"
}

question="text:Do you wish to run it as a rolling demo (y or n)?"
for stop in 'keys:\x1a' signal:TSTP; do
    # kavtor at a rolling hold: s then q still suspend and quit.
    run_pty TERM=linux LANG=C.UTF-8 -- --session-leader "text:Open Architecture" "$stop" \
        "keys:s" "keys:q" "text:Program terminated prematurely by user!" -- "$KAVTOR"
    expect_went_on "kavtor, $stop" "exit status=1"
    [ "$(report_count palette-reset)" = 1 ] || fail "kavtor, $stop: the palette was reset for the stop"
    # kavgate at its question: the answer still counts.
    run_pty TERM=linux LANG=C.UTF-8 -- --session-leader "$question" "$stop" "keys:y" -- "$KAV_BUILD/kavgate"
    expect_went_on "kavgate, $stop" "exit status=1"
done
echo "ok"
