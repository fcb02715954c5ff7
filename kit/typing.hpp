// Text into a dialog's interior: its fixed texts and fields printed at once
// from a table, and simulated typing, the demo's "user" filling a field at a
// steady pace.
#pragma once

#include <span>
#include <string_view>

#include "console/screen.hpp"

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
void print_dialog_texts(const kav::Rect& box, std::span<const DialogText> texts);

// Writes text at the cursor, in the current window and colours, one
// character at a time with a 200 ms pause after each. The pauses ignore
// the keyboard, as every animation pause does.
void type_text(std::string_view text);
