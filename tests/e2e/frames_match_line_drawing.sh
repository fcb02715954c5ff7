#!/usr/bin/env bash
# The same comparison as frames_match.sh on a terminal that is not UTF-8:
# frames in the line-drawing set (G1, shifted in and out), every other glyph
# an ASCII look-alike, on an entry that erases and repeats and on one that
# does neither.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"

# mode under test, the other mode, TERM, COLORTERM, LC_ALL, hide TMUX
run_configs \
    "ansi16/line-drawing indexed256/line-drawing xterm - C -" \
    "ansi16/line-drawing indexed256/line-drawing vt100 - C yes"
