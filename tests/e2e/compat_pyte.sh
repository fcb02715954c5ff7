#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# pyte, a terminal emulator that ignores REP and answers only the cursor
# position queries of the start-up probe (Debian's python3-pyte, under
# Debian's python3): with TERM=xterm-256color, whose entry has rep, every
# hold of a manual pass is the headless frame, cell by cell, the cursor and
# its cell's foreground with it.
set -u
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
python=/usr/bin/python3
"$python" -c 'import pyte' 2>/dev/null || { echo "python3-pyte is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$KAV_BUILD/kavframes" >"$work/frames.jsonl" || { echo "FAIL: kavframes"; exit 1; }
env -u TMUX -u COLORTERM -u LC_ALL -u LC_CTYPE TERM=xterm-256color LANG=C.UTF-8 \
    "$python" "$(dirname "$0")/emulator_frames.py" pyte "$work/frames.jsonl" "$KAV_BUILD/kavtor" -m
