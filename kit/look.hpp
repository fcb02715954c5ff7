// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The simulated interface's colours, by what they paint.
#pragma once

#include "console/colours.hpp"

namespace kav::look {
// Dialogs: black on cyan.
inline constexpr int dialog_bg = colour::cyan;
inline constexpr int dialog_fg = colour::black;
// Lists: light grey on blue; hand-drawn lists mostly white on blue.
inline constexpr int list_bg = colour::blue;
inline constexpr int list_fg = colour::light_grey;
inline constexpr int hand_list_fg = colour::white;
// A pressed button: light grey on light blue, which a background shows as blue.
inline constexpr int pressed_bg = colour::light_blue;
inline constexpr int pressed_fg = colour::light_grey;
// Narration boxes: white on blue.
inline constexpr int narration_bg = colour::blue;
inline constexpr int narration_fg = colour::white;
// The status line: black on white.
inline constexpr int status_bg = colour::white;
inline constexpr int status_fg = colour::black;
// Shadows, and the screen behind the administrator's dialogs.
inline constexpr int shadow_bg = colour::black;
inline constexpr int backdrop_bg = colour::light_grey;
// A list's selected row: blue on light grey; items that cannot be chosen
// are dark grey.
inline constexpr int selected_fg = colour::blue;
inline constexpr int selected_bg = colour::light_grey;
inline constexpr int disabled_fg = colour::dark_grey;
// A button pressed in the sharing dialogs: white on blue (the Done button's
// on light blue).
inline constexpr int button_fg = colour::white;
inline constexpr int button_bg = colour::blue;
// The administrator's menu bar: black on cyan; the panel below it black on
// the light grey the dialogs stand on.
inline constexpr int menu_bar_bg = colour::cyan;
inline constexpr int menu_bar_fg = colour::black;
inline constexpr int panel_bg = backdrop_bg;
inline constexpr int panel_fg = colour::black;
// A drop-down menu's box is in the menu bar's colours, its open title in
// them reversed; hot keys are red and the highlight's row light grey.
inline constexpr int menu_title_fg = colour::cyan;
inline constexpr int menu_title_bg = colour::black;
inline constexpr int menu_box_fg = colour::black;
inline constexpr int menu_box_bg = colour::cyan;
inline constexpr int hot_key_fg = colour::red;
inline constexpr int menu_highlight_bg = colour::light_grey;
// The message service's pop-up (its own box, not one of the dialogs): light
// grey on blue.
inline constexpr int popup_fg = colour::light_grey;
inline constexpr int popup_bg = colour::blue;
// The Program Selector: black on light grey along the top, cyan on black
// below, white entries; its select bar's text is white, on magenta when on
// and on black when off.
inline constexpr int selector_top_row_bg = colour::light_grey;
inline constexpr int selector_top_row_fg = colour::black;
inline constexpr int selector_bg = colour::black;
inline constexpr int selector_fg = colour::cyan;
inline constexpr int selector_entry_fg = colour::white;
inline constexpr int select_bar_fg = colour::white;
inline constexpr int select_bar_on_bg = colour::magenta;
inline constexpr int select_bar_off_bg = colour::black;
// The command prompts: white on black below their status row.
inline constexpr int prompt_fg = colour::white;
inline constexpr int prompt_bg = colour::black;
// The slides' text is white; a bullet is blanked in light grey.
inline constexpr int slide_fg = colour::white;
inline constexpr int slide_blanked_fg = colour::light_grey;
}  // namespace kav::look
