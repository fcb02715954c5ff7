#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A terminal that answers nothing at start-up (tmux behind a relay that
# drops its answers, TERM=xterm-256color, no TMUX variable): kavtor keeps its
# entry's choices less the risky ones, REP after UTF-8 and synchronized
# output, and every hold of a manual pass is the headless frame.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"

E2E_SILENT_RELAY=1
# mode under test, the other mode, TERM, COLORTERM, LC_ALL, hide TMUX
run_configs "indexed256 truecolor xterm-256color - C.UTF-8 yes"
