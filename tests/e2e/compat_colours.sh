#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Colours on a terminal that is asked at start: one that confirms 24-bit
# colour (XTGETTCAP or an SGR read back, as xterm answers them) gets it
# whatever TERM says; one that only tells a palette entry (OSC 4) gets its 16
# entries set to the VGA colours before the first frame, and reset (OSC 104)
# on every way out; one that answers none of it gets exactly the bytes it got
# before it was asked.
. "$(dirname "$0")/compat_helpers.bash"

STREAM="$KAV_BUILD/tests/kav_xterm_stream"
[ -x "$STREAM" ] || fail "no kav_xterm_stream at $STREAM"
start="text:Open Architecture"
xterm=(TERM=xterm LANG=C.UTF-8)

# The renderer's bytes from taking the screen to the first hold of a manual
# pass, for a terminal of these colours with xterm's erase and repeat.
reference() {  # colours [erase word]
    local dir="$COMPAT_DIR/$1${2:+-$2}"
    mkdir -p "$dir"
    "$STREAM" "$1" utf8 "${2:-erase}" "$dir" >/dev/null || fail "kav_xterm_stream $1"
    # As the pty's output processing passes them on: each line feed after a
    # carriage return (ONLCR).
    perl -0777 -pe 's/\n/\r\n/g' "$dir/001.bin" >"$dir/001.pty"
    echo "$dir/001.pty"
}
ansi16=$(reference ansi16)
indexed256=$(reference indexed256)
truecolor=$(reference truecolor)
# A terminal that answers no question: REP of one-byte glyphs only, as its
# entry gives, and REP after UTF-8 not at all.
ansi16_silent=$(reference ansi16 erase-ascii)
indexed256_silent=$(reference indexed256 erase-ascii)

# 24-bit colour, confirmed either way; the frames are the 24-bit ones.
for answers in --tcap --decrqss "--tcap --decrqss"; do
    # shellcheck disable=SC2086 # one or two options
    run_pty "${xterm[@]}" -- --no-sync $answers "$start" "sent:$truecolor" "keys:q" -- "$KAVTOR" -m
    [ "$(report_value colours)" = truecolor ] || fail "xterm answering $answers: colours $(report_value colours)"
    grep -q osc-palette "$REPORT" && fail "xterm answering $answers: the palette was touched"
done
run_pty TERM=xterm-256color LANG=C.UTF-8 -- --no-sync --decrqss "$start" "sent:$truecolor" "keys:q" -- "$KAVTOR" -m
[ "$(report_value colours)" = truecolor ] || fail "256 colours and DECRQSS: colours $(report_value colours)"

# No answers to the colour questions, with and without the cursor position
# answers: exactly the bytes of the terminal's own mode, with REP as the
# answers (or, without any, the entry) give it.
for answers in "" --silent; do
    want16=$ansi16 want256=$indexed256
    [ "$answers" = --silent ] && want16=$ansi16_silent want256=$indexed256_silent
    # shellcheck disable=SC2086 # none or one option
    run_pty "${xterm[@]}" -- --no-sync $answers "$start" "sent:$want16" "keys:q" -- "$KAVTOR" -m
    [ "$(report_value colours)" = ansi16 ] || fail "xterm answering nothing ($answers): $(report_value colours)"
    grep -q osc-palette "$REPORT" && fail "xterm answering nothing ($answers): the palette was touched"
    # shellcheck disable=SC2086
    run_pty TERM=xterm-256color LANG=C.UTF-8 -- --no-sync $answers "$start" "sent:$want256" "keys:q" -- "$KAVTOR" -m
    [ "$(report_value colours)" = indexed256 ] || fail "xterm-256color answering nothing: $(report_value colours)"
done

# Only OSC 4: the VGA palette, set before the first frame and reset last.
vga="osc-palette-set 0=000000 1=aa0000 2=00aa00 3=aa5500 4=0000aa 5=aa00aa 6=00aaaa 7=aaaaaa"
vga+=" 8=555555 9=ff5555 10=55ff55 11=ffff55 12=5555ff 13=ff55ff 14=55ffff 15=ffffff"
expect_set_then_reset() {  # what, expected end line
    expect_palette_set_then_reset "$vga" osc-palette-reset "$@"
    [ "$(report_value colours)" = ansi16 ] || fail "$1: colours $(report_value colours)"
    # Frames in synchronized output (the pty reports mode 2026), and no end
    # of it outside a frame on the way out.
    report_has frame || fail "$1: no frame"
    report_has unpaired-sync-end && fail "$1: mode 2026 ended outside a frame"
    return 0
}
run_pty "${xterm[@]}" -- --osc4 "$start" "keys:q" -- "$KAVTOR"
expect_set_then_reset "q in a rolling hold" "exit status=1"
run_pty "${xterm[@]}" -- --osc4 "$start" "keys:q" -- "$KAVTOR" -m
expect_set_then_reset "q in a manual hold" "exit status=1"
# ... and after the reset, each entry written back exactly as the terminal
# told it (here entry n as cd<n>/0000/0000), for a terminal without OSC 104.
told="osc-palette-set"
for n in $(seq 0 15); do told+=" $n=cd$(printf %02x "$n")00000000"; done
[ "$(grep '^osc-palette' "$REPORT" | tail -1)" = "$told" ] || fail "the palette not written back as told"
[ "$(line_of -l "$told")" -gt "$(line_of -l osc-palette-reset)" ] || fail "the palette written back before the reset"
run_pty "${xterm[@]}" -- --osc4 "$start" "keys:s" "keys:q" -- "$KAVTOR"
expect_set_then_reset "q while suspended" "exit status=1"
run_pty "${xterm[@]}" -- --osc4 "$start" 'keys:\x03' -- "$KAVTOR"
expect_set_then_reset "Ctrl+C" "exit signal=INT"
for sig in TERM HUP QUIT; do
    run_pty "${xterm[@]}" -- --osc4 "$start" "signal:$sig" -- "$KAVTOR"
    expect_set_then_reset "SIG$sig" "exit signal=$sig"
done
# Ctrl+Z: reset while stopped, set again before the screen comes back.
run_pty "${xterm[@]}" -- --osc4 "$start" 'keys:\x1a' stopped cont "keys:q" -- "$KAVTOR"
expect_set_then_reset "Ctrl+Z, fg, q" "exit status=1"
stop=$(line_of stopped)
head -n "$stop" "$REPORT" | grep -qxF osc-palette-reset || fail "palette not reset when stopped"
tail -n "+$stop" "$REPORT" | grep -qxF "$vga" || fail "palette not set again on resume"

# A terminal with 256 colours keeps its cube: the palette is not asked for.
run_pty TERM=xterm-256color LANG=C.UTF-8 -- --osc4 "$start" "keys:q" -- "$KAVTOR"
grep -q osc-palette "$REPORT" && fail "xterm-256color: the palette was touched"
echo "ok"
