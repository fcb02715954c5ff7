// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Shapes drawn by hand rather than with draw_list_box: the white-on-blue
// list with its scroll-bar column, and highlight bars over a dialog's text.
#pragma once

#include <span>
#include <string_view>

#include "console/screen.hpp"
#include "kit/look.hpp"

namespace kav {

struct HandList {
    // The console window the list is drawn in: its top-left is the list's
    // top-left corner, and it is wider than the list so that no row wraps.
    Rect window;
    int run;   // length of the ─ runs; entry texts are padded to it
    int rows;  // entry rows between the top and bottom rows
    // Entry texts from the list's second column; rows past the end are blank.
    std::span<const std::string_view> entries = {};
    int fg = look::hand_list_fg;  // some lists are light grey
};

// On blue, in the list's foreground: ┌─┐, one row per entry of │, the text and the row's
// scroll-bar character (↑, ▓, ▒ …, ↓), then └─┘. Leaves the list's window
// active with the cursor after ┘, in the list's colours.
void draw_hand_list(const HandList& list);

struct Highlight {
    Rect window;  // a one-row window that holds the text without wrapping
    int fg;
    int bg;
    std::string_view text;
    // A backspace after the text parks the cursor on its last character.
    bool park = false;
    // The index in text of a hot-key letter drawn in hot_fg; -1 for none.
    int hot = -1;
    int hot_fg = colour::black;
};

// Writes the text in the highlight's colours over what stands there.
void draw_highlight(const Highlight& h);

}  // namespace kav
