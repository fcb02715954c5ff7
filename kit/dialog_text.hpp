// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// A dialog's fixed texts and fields, printed at once from a table.
#pragma once

#include <span>
#include <string_view>

#include "console/screen.hpp"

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

// Prints the texts in the current colours into the interior of the dialog
// framed by box, which must be the active window (as the frames leave it).
void print_dialog_texts(const Rect& box, std::span<const DialogText> texts);

}  // namespace kav
