// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Simulated typing: the demo's "user" filling a field at a steady pace.
#pragma once

#include <string_view>

#include "console/screen.hpp"

namespace kav {

// Writes text at the cursor, in the current window and colours, one
// character at a time with a 200 ms pause after each. The pauses ignore
// the keyboard, as every animation pause does.
void type_text(std::string_view text);

// A dialog's entry field and what the "user" types into it.
struct TypedField {
    Rect window;  // one row, wide enough for the text
    std::string_view text;
};

// Types the field's text into its window, in the dialogs' black on cyan.
void type_into_field(const TypedField& field);

}  // namespace kav
