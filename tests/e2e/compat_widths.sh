#!/usr/bin/env bash
# Glyph widths on a real pseudo-terminal: where the terminal answers the
# width probe with a two-column advance, the look-alikes keep every row at 80
# columns through the slides and the Program Selector; where it answers one
# column the glyphs stay; where it never answers start-up waits at most the
# time-out (generously: one second) and nothing changes, and keys typed
# meanwhile still count.
. "$(dirname "$0")/compat_helpers.bash"

utf8=(TERM=xterm-256color LC_ALL=C.UTF-8)
to_selector=("text:Open Architecture" "keys:             " "text:Program Selector")

# A CJK terminal: every glyph outside ASCII two columns wide.
run_pty "${utf8[@]}" -- --wide "${to_selector[@]}" "dump:$COMPAT_DIR/selector" "keys:q" -- "$KAVTOR" -m
[ "$(report_count query)" = 4 ] || fail "expected four width queries"
[ "$(report_value wraps)" = 0 ] || fail "a glyph went past column 80"
report_has "exit status=1" || fail "no quit"
LC_ALL=C grep -q '[^ -~]' "$COMPAT_DIR/selector" && fail "a glyph outside ASCII on the wide terminal: $(cat "$COMPAT_DIR/selector")"
awk 'length($0) != 80 { bad = 1 } END { exit bad }' "$COMPAT_DIR/selector" || fail "a row is not 80 columns"
row() { sed -n "${1}p" "$COMPAT_DIR/selector"; }
[ "$(row 9)" = "+$(printf -- '-%.0s' {1..37})+ +$(printf -- '-%.0s' {1..38})+" ] || fail "pane frames: $(row 9)"
[ "$(row 5)" = "  Use < or > to move between Start a Program and Switch to a Running Program.   " ] ||
    fail "arrows: $(row 5)"
[ "$(row 14 | cut -c1-5)" = "|  *N" ] || fail "square bullet: $(row 14)"

# A terminal that draws them narrow keeps the glyphs themselves.
run_pty "${utf8[@]}" -- "${to_selector[@]}" "dump:$COMPAT_DIR/narrow" "keys:q" -- "$KAVTOR" -m
[ "$(report_value wraps)" = 0 ] || fail "a glyph went past column 80"
grep -qF "┌─────" "$COMPAT_DIR/narrow" && grep -qF "Use ← or →" "$COMPAT_DIR/narrow" && grep -qF "│  ■N" "$COMPAT_DIR/narrow" ||
    fail "glyphs changed on a narrow terminal: $(cat "$COMPAT_DIR/narrow")"

# No answer: the time-out and no more, the glyphs as they were. A key typed
# while the probe waits is read at the first hold (rolling mode: q quits).
run_pty "${utf8[@]}" -- --silent query "keys:q" -- "$KAVTOR"
[ "$(report_count query)" = 4 ] || fail "expected four width queries"
wait_ms=$(report_value probe-wait-ms)
[ -n "$wait_ms" ] && [ "$wait_ms" -le 1000 ] || fail "start-up waited ${wait_ms:-forever} ms for the answers"
report_has "exit status=1" || fail "the q typed during the probe was lost"
run_pty "${utf8[@]}" -- --silent "text:Open Architecture" "dump:$COMPAT_DIR/silent" "keys:q" -- "$KAVTOR"
grep -qF "┌─────" "$COMPAT_DIR/silent" || fail "glyphs changed without an answer"
# ... which on a wide terminal that does not answer breaks the rows: the
# check above would see it.
run_pty "${utf8[@]}" -- --silent --wide "text:Open Architecture" "keys:q" -- "$KAVTOR"
[ "$(report_value wraps)" -gt 0 ] || fail "wide glyphs without look-alikes did not wrap: the check sees nothing"

# Not UTF-8 and a dumb terminal: nothing is asked.
run_pty TERM=xterm-256color LANG=en_US.ISO-8859-1 -- "text:Open Architecture" "dump:$COMPAT_DIR/latin1" "keys:q" -- "$KAVTOR"
[ "$(report_count query)" = 0 ] || fail "a terminal that is not UTF-8 was probed"
[ "$(report_value bytes-outside-ascii)" = 0 ] || fail "bytes outside ASCII sent to a terminal that is not UTF-8"
grep -qF "┌─────" "$COMPAT_DIR/latin1" || fail "frames not in the line-drawing set: $(cat "$COMPAT_DIR/latin1")"
[ "$(report_value charset)" = "ascii cursor shown" ] || fail "the line-drawing set left selected"
run_pty TERM=dumb LC_ALL=C.UTF-8 -- "text:Open Architecture" "keys:q" -- "$KAVTOR"
[ "$(report_count query)" = 0 ] || fail "a dumb terminal was probed"
echo "ok"
