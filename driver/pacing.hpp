// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The one pause of the storyboard, the only place that reads keys, and the
// orderly ends of the demo.
#pragma once

#include <cstdint>

#include "driver/storyboard.hpp"

namespace kav {

// 1 = rolling (self-running, repeating), 0 = manual (one pass, space advances).
extern std::int16_t rolling_mode;

// Holds the screen for n seconds (rolling) or until a space (manual). Each
// hold takes the next place of the storyboard's table, counted from the
// start of the chapter being played.
void hold_screen(int n);
// Where the chapter's holds start in the table; the driver calls it as each
// chapter begins.
void begin_chapter(Chapter chapter);
void suspend_until_enter();
[[noreturn]] void quit_demo(int status);

}  // namespace kav
