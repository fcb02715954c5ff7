// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The simulated interface's colours, by what they paint.
#pragma once

namespace kav {

namespace look {
inline constexpr int dialog_bg = 3;  // dialogs: black on cyan
inline constexpr int dialog_fg = 0;
inline constexpr int list_bg = 1;  // lists: light grey on blue
inline constexpr int list_fg = 7;
inline constexpr int pressed_bg = 9;  // a pressed button: light grey on 9, which the console shows as blue
inline constexpr int pressed_fg = 7;
}  // namespace look

}  // namespace kav
