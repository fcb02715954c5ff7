#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The same comparison as frames_match.sh on entries with none of bce, ech and
# rep (screen's and vt100's have el only), kavtor not seeing TMUX, so that it
# knows the terminal by its entry alone and neither erases nor repeats; and
# in UTF-8 glyphs under the C locale too, since tmux decodes UTF-8 and says so
# when asked.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"

# mode under test, the other mode, TERM, COLORTERM, LC_ALL, hide TMUX
run_configs \
    "indexed256 truecolor screen-256color - C.UTF-8 yes" \
    "truecolor indexed256 vt100 truecolor C.UTF-8 yes" \
    "ansi16 indexed256 vt100 - C.UTF-8 yes" \
    "indexed256 truecolor xterm-256color - - -"
