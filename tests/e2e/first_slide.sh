#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The first feature slide as a terminal emulator shows it: glyphs, text,
# colours and the cursor, in 256-colour and in 24-bit colour.
. "$(dirname "$0")/lib.bash"

check_first_slide() {  # white, blue, black, light grey as SGR for this mode
    local white=$1 blue=$2 black=$3 grey=$4
    wait_for_text "* Open Architecture"

    # The box (6,6)-(73,21) in single lines, the title on its
    # first interior row, bullet 1 two rows below.
    expect_eq "top-left corner" "$(cells_text 6 6 1)" "┌"
    expect_eq "top-right corner" "$(cells_text 73 6 1)" "┐"
    expect_eq "bottom-left corner" "$(cells_text 6 21 1)" "└"
    expect_eq "left edge" "$(cells_text 6 12 1)" "│"
    expect_eq "title" "$(cells_text 29 7 20)" "Kestrovanne features"
    expect_eq "bullet 1" "$(cells_text 7 9 25)" "      * Open Architecture"
    expect_eq "no bullet 2 yet" "$(cells_text 7 10 30)" "                              "

    expect_eq "bullet text colours" "$(cell_colours 13 9)" "$white $blue"
    expect_eq "frame colours" "$(cell_colours 6 6)" "$white $blue"
    expect_eq "interior blank colours" "$(cell_colours 40 15)" "$white $blue"
    expect_eq "shadow" "$(cell_bg 74 10)" "$black"
    expect_eq "shadow bottom" "$(cell_bg 10 22)" "$black"
    expect_eq "cleared screen" "$(cell_bg 1 1)" "$grey"
    expect_eq "bottom-right cell" "$(cell_bg 80 25)" "$grey"

    # The cursor stands right after the bullet's text.
    expect_eq "cursor" "$(cursor)" "31,8"
}

start_kavtor -m
check_first_slide "38;5;231" "48;5;19" "48;5;16" "48;5;248"

E2E_COLORTERM=truecolor start_kavtor -m
check_first_slide "38;2;255;255;255" "48;2;0;0;170" "48;2;0;0;0" "48;2;170;170;170"
echo "ok"
