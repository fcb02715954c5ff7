#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A whole manual pass as a terminal emulator shows it: at every hold each
# cell's glyph and colours and the cursor are what the same storyboard played
# headless (kavframes) gives, in each colour mode, on entries with bce, ech,
# el and rep (xterm's); the pass ends with status 0 and the terminal's modes
# as they were, on the blank exit screen with its glyphs and cursor, erased
# in the terminal's own colours. Inside tmux kavtor repeats one-byte glyphs
# only and erases nothing through the last column.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"

# mode under test, the other mode, TERM, COLORTERM, LC_ALL, hide TMUX
run_configs \
    "indexed256 truecolor xterm-256color - C.UTF-8 -" \
    "truecolor indexed256 xterm-256color truecolor C.UTF-8 -" \
    "ansi16 indexed256 xterm - C.UTF-8 -"
