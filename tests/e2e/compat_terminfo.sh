#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Where a terminfo entry is looked for first lies something that is no entry
# (a directory, an empty file, a header alone, an entry cut short, a FIFO, a
# link loop); the valid entry, with 256 colours, is in the next place. kavtor
# draws in 256 colours and kavgate passes the display check, and neither
# waits on the FIFO.
. "$(dirname "$0")/compat_helpers.bash"

KAVGATE="$KAV_BUILD/kavgate"
[ -x "$KAVGATE" ] || fail "no kavgate at $KAVGATE"

# A compiled entry in the legacy format: a name and the numbers up to
# colours (256).
entry() {
    printf '\032\001\002\000\000\000\016\000\000\000\000\000t\000'
    for ((k = 0; k < 13; ++k)); do printf '\377\377'; done
    printf '\000\001'
}
valid="$COMPAT_DIR/valid"
mkdir -p "$valid/k"
entry >"$valid/k/kav-term"

for place in directory empty header cut fifo loop; do
    first="$COMPAT_DIR/$place"
    mkdir -p "$first/k"
    case $place in
        directory) mkdir "$first/k/kav-term" ;;
        empty) : >"$first/k/kav-term" ;;
        header) entry | head -c 12 >"$first/k/kav-term" ;;
        cut) entry | head -c 30 >"$first/k/kav-term" ;;
        fifo) mkfifo "$first/k/kav-term" ;;
        loop) ln -s kav-term "$first/k/kav-term" ;;
    esac
    terminal=(TERM=kav-term LANG=C.UTF-8 "TERMINFO=$first" "TERMINFO_DIRS=$valid")
    run_pty "${terminal[@]}" -- "text:Open Architecture" "keys:q" -- "$KAVTOR" -m
    [ "$(report_value colours)" = indexed256 ] || fail "$place first: kavtor drew in $(report_value colours)"
    run_pty "${terminal[@]}" -- "text:Welcome" "keys:n" -- "$KAVGATE"
    report_has "exit status=2" || fail "$place first: kavgate did not pass the display check"
done

# Without the valid entry kavgate refuses: the check above can fail.
run_pty TERM=kav-term LANG=C.UTF-8 "TERMINFO=$COMPAT_DIR/fifo" -- -- "$KAVGATE"
report_has "exit status=10" || fail "no entry: kavgate did not refuse"
echo "ok"
