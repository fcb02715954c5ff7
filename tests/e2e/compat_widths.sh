#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Glyph widths and UTF-8 on a real pseudo-terminal: where the terminal answers the
# width probe with a two-column advance, the look-alikes keep every row at 80
# columns through the slides and the Program Selector; where it answers one
# column the glyphs stay; where it never answers start-up waits at most the
# time-out (generously: one second) and nothing changes, and keys typed
# meanwhile still count. A locale that is not UTF-8 has the terminal asked
# whether it decodes UTF-8: one that does gets the UTF-8 glyphs (measured as
# well), one that shows each byte the line-drawing set.
. "$(dirname "$0")/compat_helpers.bash"

utf8=(TERM=xterm-256color LC_ALL=C.UTF-8)
to_selector=("text:Open Architecture" "keys:             " "text:Program Selector")

# A CJK terminal: every glyph outside ASCII two columns wide.
run_pty "${utf8[@]}" -- --wide "${to_selector[@]}" "dump:$COMPAT_DIR/selector" "keys:q" -- "$KAVTOR" -m
[ "$(probe_query_count)" = 6 ] || fail "expected four width queries and two REP questions"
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
[ "$(probe_query_count)" = 6 ] || fail "expected four width queries and two REP questions"
wait_ms=$(report_value probe-wait-ms)
[ -n "$wait_ms" ] && [ "$wait_ms" -le 1000 ] || fail "start-up waited ${wait_ms:-forever} ms for the answers"
report_has "exit status=1" || fail "the q typed during the probe was lost"
run_pty "${utf8[@]}" -- --silent "text:Open Architecture" "dump:$COMPAT_DIR/silent" "keys:q" -- "$KAVTOR"
grep -qF "┌─────" "$COMPAT_DIR/silent" || fail "glyphs changed without an answer"
# ... which on a wide terminal that does not answer breaks the rows: the
# check above would see it.
run_pty "${utf8[@]}" -- --silent --wide "text:Open Architecture" "keys:q" -- "$KAVTOR"
[ "$(report_value wraps)" -gt 0 ] || fail "wide glyphs without look-alikes did not wrap: the check sees nothing"

# A locale that is not UTF-8: the terminal is asked whether it decodes UTF-8,
# with one two-byte glyph. One that shows each byte of it keeps the
# line-drawing set and is sent nothing else outside ASCII.
run_pty TERM=xterm-256color LANG=en_US.ISO-8859-1 -- --latin1 "text:Open Architecture" "dump:$COMPAT_DIR/latin1" "keys:q" -- "$KAVTOR"
[ "$(probe_query_count)" = 2 ] || fail "a terminal that is not UTF-8: expected the UTF-8 and REP questions alone"
[ "$(report_value bytes-outside-ascii)" = 2 ] || fail "bytes outside ASCII besides the question's glyph"
grep -qF "┌─────" "$COMPAT_DIR/latin1" || fail "frames not in the line-drawing set: $(cat "$COMPAT_DIR/latin1")"
[ "$(report_value charset)" = "ascii cursor shown" ] || fail "the line-drawing set left selected"
# No answer: the locale holds.
run_pty TERM=xterm-256color -- --silent "text:Open Architecture" "keys:q" -- "$KAVTOR"
[ "$(report_value bytes-outside-ascii)" = 2 ] || fail "no answer, C locale: bytes outside ASCII besides the question"
wait_ms=$(report_value probe-wait-ms)
[ -n "$wait_ms" ] && [ "$wait_ms" -le 1000 ] || fail "C locale: start-up waited ${wait_ms:-forever} ms for the answers"

# No locale at all (an ssh session that was not given the client's) on a
# terminal that decodes UTF-8: its glyphs, with their widths asked as well.
run_pty TERM=xterm-256color -- "${to_selector[@]}" "dump:$COMPAT_DIR/c-locale" "keys:q" -- "$KAVTOR" -m
[ "$(probe_query_count)" = 7 ] || fail "C locale: expected the UTF-8 question, four width queries and two REP questions"
[ "$(report_value wraps)" = 0 ] || fail "C locale: a glyph went past column 80"
grep -qF "┌─────" "$COMPAT_DIR/c-locale" && grep -qF "Use ← or →" "$COMPAT_DIR/c-locale" &&
    grep -qF "│  ■N" "$COMPAT_DIR/c-locale" || fail "C locale, UTF-8 terminal: not its glyphs: $(cat "$COMPAT_DIR/c-locale")"
run_pty TERM=xterm-256color -- --wide "${to_selector[@]}" "dump:$COMPAT_DIR/c-locale-wide" "keys:q" -- "$KAVTOR" -m
[ "$(report_value wraps)" = 0 ] || fail "C locale, wide terminal: a glyph went past column 80"
LC_ALL=C grep -q '[^ -~]' "$COMPAT_DIR/c-locale-wide" && fail "C locale, wide terminal: a glyph outside ASCII"

# A dumb terminal: nothing is asked.
run_pty TERM=dumb LC_ALL=C.UTF-8 -- "text:Open Architecture" "keys:q" -- "$KAVTOR"
[ "$(probe_query_count)" = 0 ] || fail "a dumb terminal was probed"
echo "ok"
