#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The same comparison as frames_match.sh on a terminal that is not UTF-8:
# frames in the line-drawing set (G1, shifted in and out), every other glyph
# an ASCII look-alike, on an entry that erases and repeats and on one that
# does neither.
# kavtor asks a terminal whether it decodes UTF-8 when the locale does not
# say so (C here), and tmux always decodes it and answers: kavtor would
# rightly draw UTF-8. So kavtor runs behind kav_silent_relay, which plays a
# terminal that does not answer (it drops tmux's cursor position reports and
# passes everything else on unchanged); such a terminal keeps what the locale
# says, and the line-drawing set is what the pane must show.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"

E2E_SILENT_RELAY=1

# mode under test, the other mode, TERM, COLORTERM, LC_ALL, hide TMUX
run_configs \
    "ansi16/line-drawing indexed256/line-drawing xterm - C -" \
    "ansi16/line-drawing indexed256/line-drawing vt100 - C yes"
