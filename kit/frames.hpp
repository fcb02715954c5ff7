// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Frames, boxes and screen areas, drawn only with console operations. Each
// leaves a defined window, cursor and colours for the caller to print into.
#pragma once

#include <string_view>

#include "console/screen.hpp"

namespace kav {

void draw_dialog_frame(int l, int t, int r, int b, int bg, int fg, std::string_view title);
void draw_dialog_frame_flat(int l, int t, int r, int b, int bg, int fg, std::string_view title);
void draw_caption_frame(int l, int t, int r, int b, int bg, int fg);
void draw_pane_frame(int l, int t, int r, int b, int bg, int fg);
void draw_list_box(int l, int t, int r, int b);
void draw_field_dots(int n);
void show_status_line(std::string_view text);
void blank_region(int l, int t, int r, int b);
// Where the narration boxes of caption_frame stand below the dialogs, with
// their shadows.
inline constexpr Rect narration_area{14, 17, 68, 23};
// Clears an area of narration boxes to the backdrop's light grey.
void clear_caption_area(const Rect& area = narration_area);

// Where the cursor rests between screens: the whole screen as the window
// and the cursor at (x, y), mostly a cell of the bottom row.
void park_cursor(int x, int y);

// console_save_rect and console_restore_rect of a rectangle.
void save_rect(const Rect& r, Snapshot& buf);
void restore_rect(const Rect& r, const Snapshot& buf);

// The six screen snapshots shared by all scenes for the whole run.
extern Snapshot screen_slot_1;
extern Snapshot screen_slot_2;
extern Snapshot screen_slot_3;
extern Snapshot screen_slot_4;
extern Snapshot screen_slot_5;
extern Snapshot screen_slot_6;

}  // namespace kav
