// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/dialog.hpp"

#include "console/console.hpp"
#include "kit/frames.hpp"

namespace kav {

// Draws a dialog from its description by choosing a frame and then filling it. The texts come
// straight after the frame because they are placed relative to the interior window it leaves
// active; lists and buttons follow since they change that window.
void draw_dialog_box(const Dialog& d) {
    const Rect& b = d.box;
    switch (d.frame) {
        case FrameKind::dialog:
            if (d.shadow)
                draw_dialog_frame(b.l, b.t, b.r, b.b, d.bg, d.fg, d.title);
            else
                draw_dialog_frame_flat(b.l, b.t, b.r, b.b, d.bg, d.fg, d.title);
            return;
        case FrameKind::caption:
            // The shadow overlaps the box, so it has to be cleared before the frame is drawn over
            // it.
            if (d.shadow) blank_region(b.l + 2, b.t + 1, b.r + 2, b.b + 1);
            draw_caption_frame(b.l, b.t, b.r, b.b, d.bg, d.fg);
            return;
        case FrameKind::pane:
            if (d.shadow) blank_region(b.l + 2, b.t + 1, b.r + 2, b.b + 1);
            draw_pane_frame(b.l, b.t, b.r, b.b, d.bg, d.fg);
            return;
    }
}

void draw_dialog(const Dialog& d) {
    draw_dialog_box(d);
    print_dialog_texts(d.box, d.texts);
    for (const HandList& list : d.lists) draw_hand_list(list);
    for (const Highlight& button : d.buttons) draw_highlight(button);
}

void print_dialog_texts(const Rect& box, std::span<const DialogText> texts) {
    // The interior starts one column and one row inside the frame.
    for (const DialogText& t : texts) {
        // console_goto counts from 1 inside the window: with box.l = 10 the interior starts at
        // screen column 11, so x = 12 becomes column 2.
        console_goto(t.x - box.l, t.y - box.t);
        console_print("%s", t.text);
        // Dots and closing text continue at the cursor; a count of 0 prints none.
        draw_field_dots(t.dots);
        console_print("%s", t.after);
    }
}

}  // namespace kav
