#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The Linux console: its 16 palette entries set to the VGA colours once before
# the first frame, and reset on every way out once they were set: the quit keys,
# the suspend's quit, Ctrl+C, the ending signals and Ctrl+Z (set again on
# resume). Checked on the bytes kavtor sends to its terminal.
. "$(dirname "$0")/compat_helpers.bash"

vga="palette-set 0000000 1aa0000 200aa00 3aa5500 40000aa 5aa00aa 600aaaa 7aaaaaa"
vga+=" 8555555 9ff5555 a55ff55 bffff55 c5555ff dff55ff e55ffff fffffff"
start="text:Open Architecture"

# The palette is set before the first frame, and the last thing about it
# before the end is a reset.
expect_set_then_reset() { expect_palette_set_then_reset "$vga" palette-reset "$@"; }

for lang in C.UTF-8 en_US.ISO-8859-1; do
    linux=(TERM=linux "LANG=$lang")
    run_pty "${linux[@]}" -- "$start" "keys:q" -- "$KAVTOR"
    expect_set_then_reset "$lang: q in a rolling hold" "exit status=1"
    run_pty "${linux[@]}" -- "$start" "keys:q" -- "$KAVTOR" -m
    expect_set_then_reset "$lang: q in a manual hold" "exit status=1"
    run_pty "${linux[@]}" -- "$start" "keys:s" "keys:q" -- "$KAVTOR"
    expect_set_then_reset "$lang: q while suspended" "exit status=1"
    run_pty "${linux[@]}" -- "$start" 'keys:\x03' -- "$KAVTOR"
    expect_set_then_reset "$lang: Ctrl+C" "exit signal=INT"
    for sig in TERM HUP QUIT; do
        run_pty "${linux[@]}" -- "$start" "signal:$sig" -- "$KAVTOR"
        expect_set_then_reset "$lang: SIG$sig" "exit signal=$sig"
    done
    [ "$(report_value charset)" = "ascii cursor shown" ] || fail "$lang: left as $(report_value charset)"

    # Ctrl+Z: reset while stopped, set again before the screen comes back.
    run_pty "${linux[@]}" -- "$start" 'keys:\x1a' stopped cont "keys:q" -- "$KAVTOR"
    expect_set_then_reset "$lang: Ctrl+Z, fg, q" "exit status=1"
    stop=$(line_of stopped)
    reset_before_stop=$(head -n "$stop" "$REPORT" | grep -nxF palette-reset | tail -1 | cut -d: -f1)
    [ -n "$reset_before_stop" ] || fail "$lang: palette not reset when stopped"
    tail -n "+$stop" "$REPORT" | grep -qxF "$vga" || fail "$lang: palette not set again on resume"
done

# Nothing is set where the screen is not taken, nor on other terminals.
run_pty TERM=linux LANG=C.UTF-8 -- -- "$KAVTOR" -x
report_has "exit status=1" || fail "usage: no exit status 1"
grep -q palette "$REPORT" && fail "usage text: the palette was touched"
run_pty TERM=xterm-256color LANG=C.UTF-8 -- "$start" "keys:q" -- "$KAVTOR"
grep -q palette "$REPORT" && fail "xterm: palette sequences sent"
echo "ok"
