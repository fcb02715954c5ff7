// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Narration boxes: white on blue caption frames, most with a black shadow
// two columns right and one row down, with their text printed into the
// interior from its first column.
#pragma once

#include <string_view>

#include "console/screen.hpp"

namespace kav {

struct NarrationBox {
    Rect frame;
    bool shadow;
    // Printed as it stands: lines separated by line feeds, blank rows as
    // extra line feeds, and a line as wide as the interior wraps by itself.
    std::string_view text;
};

// The two frames most narration boxes of the administrator's chapters take,
// across the caption area below the dialogs.
inline constexpr Rect caption_frame{14, 17, 66, 22};
inline constexpr Rect caption_frame_wide{13, 17, 67, 22};

void draw_narration_box(const NarrationBox& box);

}  // namespace kav
