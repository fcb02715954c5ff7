// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/narration.hpp"

#include "console/console.hpp"
#include "kit/frames.hpp"
#include "kit/look.hpp"

namespace kav {

void draw_narration_box(const NarrationBox& box) {
    const Rect& f = box.frame;
    // The shadow goes first because the frame overlaps it: caption_frame's runs from (16,18) to
    // (68,23), and only its right and bottom edges stay visible.
    if (box.shadow) blank_region(f.l + 2, f.t + 1, f.r + 2, f.b + 1);
    draw_caption_frame(f.l, f.t, f.r, f.b, look::narration_bg, look::narration_fg);
    console_print("%s", box.text);
}

}  // namespace kav
