#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# tmux 3.3 as a remote kiosk sees it through ssh: TERM=xterm-256color (a
# tmux whose default-terminal is that), no TMUX variable, an entry with rep.
# tmux repeats nothing after a glyph sent as UTF-8, and the start-up probe
# shows it: every hold of a manual pass is the headless frame, cell by cell.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"

# mode under test, the other mode, TERM, COLORTERM, LC_ALL, hide TMUX
run_configs "indexed256 truecolor xterm-256color - C.UTF-8 yes"
