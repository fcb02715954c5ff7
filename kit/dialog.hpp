// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// A dialog drawn from its description: the frame (with or without its
// shadow), the fixed texts and fields, the hand-drawn lists and the button
// highlights, each in that order.
#pragma once

#include <span>
#include <string_view>

#include "console/screen.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"

namespace kav {

// A text at an absolute screen position, optionally followed by a run of
// field dots and the text that closes the field (its "]").
struct DialogText {
    int x;
    int y;
    std::string_view text;
    int dots = 0;
    std::string_view after = {};
};

// The frame's shape: a dialog's has a separator above the button row and a
// centred title; a caption's and a pane's are plain boxes, the caption's
// with its right border drawn down a column of its own, the pane's one row
// shorter inside.
enum class FrameKind { dialog, caption, pane };

struct Dialog {
    Rect box;
    std::string_view title = {};
    FrameKind frame = FrameKind::dialog;
    // A black shadow two columns right and one row down, cleared first.
    bool shadow = true;
    std::span<const DialogText> texts = {};
    std::span<const HandList> lists = {};
    std::span<const Highlight> buttons = {};
    int bg = look::dialog_bg;
    int fg = look::dialog_fg;
};

// Draws the frame in the dialog's colours and leaves its interior the active
// window; the texts, lists and buttons follow when there are any. Each part
// leaves its own window active, as draw_hand_list and draw_highlight do.
void draw_dialog(const Dialog& d);

// The frame alone (and its shadow), leaving the interior active.
void draw_dialog_box(const Dialog& d);

// Prints the texts in the current colours into the interior of the dialog
// framed by box, which must be the active window (as the frames leave it).
void print_dialog_texts(const Rect& box, std::span<const DialogText> texts);

}  // namespace kav
