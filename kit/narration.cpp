// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/narration.hpp"

#include "console/console.hpp"
#include "kit/frames.hpp"

namespace kav {

namespace {
constexpr int narration_bg = 1;
constexpr int narration_fg = 15;
}  // namespace

void draw_narration_box(const NarrationBox& box) {
    const Rect& f = box.frame;
    if (box.shadow) blank_region(f.l + 2, f.t + 1, f.r + 2, f.b + 1);
    draw_caption_frame(f.l, f.t, f.r, f.b, narration_bg, narration_fg);
    console_print("%s", box.text);
}

}  // namespace kav
