# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# Shared by the compat_*.sh checks: kavtor on the pseudo-terminal that
# kav_compat_pty emulates, and checks on the report it writes. Named .bash so
# that it is not a check itself.
set -u

: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
KAVTOR="$KAV_BUILD/kavtor"
PTY="$KAV_BUILD/tests/kav_compat_pty"
[ -x "$KAVTOR" ] || { echo "FAIL: no kavtor at $KAVTOR"; exit 1; }
[ -x "$PTY" ] || { echo "FAIL: no kav_compat_pty at $PTY"; exit 1; }

COMPAT_DIR=$(mktemp -d)
trap 'rm -rf "$COMPAT_DIR"' EXIT
REPORT="$COMPAT_DIR/report"

fail() {
    echo "FAIL: $*"
    echo "--- report ---"
    cat "$REPORT" 2>/dev/null
    exit 1
}

# run_pty ENV... -- HELPER-ARGS... : the helper with kavtor's environment
# (TERM and the locale as given, no COLORTERM); the report goes to $REPORT.
run_pty() {
    local -a env=()
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    env -u COLORTERM -u LANG -u LC_ALL -u LC_CTYPE "${env[@]}" "$PTY" "$@" > "$REPORT" 2>&1 ||
        fail "kav_compat_pty $*"
}

report_has() { grep -qxF -- "$1" "$REPORT"; }
report_value() { sed -n "s/^$1 //p" "$REPORT" | tail -1; }
report_count() { grep -cxF -- "$1" "$REPORT"; }
# The queries before the first frame: the start-up probe's (a terminal that
# answers is then asked its cursor position at the end of every frame).
probe_query_count() { awk '$0 == "frame" { exit } $0 == "query" { n++ } END { print n + 0 }' "$REPORT"; }

# The line number in the report of the first (or, with -l, last) line that is $1.
line_of() {
    if [ "$1" = -l ]; then grep -nxF -- "$2" "$REPORT" | tail -1 | cut -d: -f1; else grep -nxF -- "$1" "$REPORT" | head -1 | cut -d: -f1; fi
}

# The palette set to VGA (report line $1) before the first frame, and the
# last thing about it before the end line $4 a reset (report line $2).
expect_palette_set_then_reset() {  # set line, reset line, what, end line
    local vga=$1 reset=$2 what=$3 end=$4
    report_has "$end" || fail "$what: no \"$end\""
    local set first_frame last_set last_reset end_line
    set=$(line_of "$vga")
    first_frame=$(line_of frame)
    last_set=$(line_of -l "$vga")
    last_reset=$(line_of -l "$reset")
    end_line=$(line_of "$end")
    [ -n "$set" ] && [ "$set" -lt "$first_frame" ] || fail "$what: palette not set to VGA before the first frame"
    # Once: the start-up probe's clear does not send it again.
    [ "$(head -n "$first_frame" "$REPORT" | grep -cxF "$vga")" = 1 ] || fail "$what: palette set more than once at start"
    [ -n "$last_reset" ] && [ "$last_reset" -gt "$last_set" ] && [ "$last_reset" -lt "$end_line" ] ||
        fail "$what: palette not reset on the way out"
}
