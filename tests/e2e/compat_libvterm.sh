#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# libvterm, the emulator inside vim's and neovim's terminals (Debian's
# libvterm, driven through its C library): with TERM=xterm-256color it
# confirms 24-bit colour, repeats with REP but wraps the glyph after a REP
# that leaves the cursor in the last column; every hold of a manual pass is
# the headless frame, cell by cell, the cursor and its cell's foreground
# with it.
set -u
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
python=/usr/bin/python3
"$python" -c 'import ctypes; ctypes.CDLL("libvterm.so.0")' 2>/dev/null ||
    { echo "libvterm is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$KAV_BUILD/kavframes" >"$work/frames.jsonl" || { echo "FAIL: kavframes"; exit 1; }
env -u TMUX -u COLORTERM -u LC_ALL -u LC_CTYPE TERM=xterm-256color LANG=C.UTF-8 \
    "$python" "$(dirname "$0")/emulator_frames.py" libvterm "$work/frames.jsonl" "$KAV_BUILD/kavtor" -m
