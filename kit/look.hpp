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
}  // namespace kav::look
