// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/dialog_text.hpp"

#include "console/console.hpp"
#include "kit/frames.hpp"

namespace kav {

void print_dialog_texts(const Rect& box, std::span<const DialogText> texts) {
    // The interior starts one column and one row inside the frame.
    for (const DialogText& t : texts) {
        console_goto(t.x - box.l, t.y - box.t);
        console_print("%s", t.text);
        draw_field_dots(t.dots);
        console_print("%s", t.after);
    }
}

}  // namespace kav
