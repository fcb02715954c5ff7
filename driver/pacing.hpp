// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The one pause of the storyboard, the only place that reads keys, and the
// orderly ends of the demo.
#pragma once

#include <cstdint>
#include <source_location>

namespace kav {

// 1 = rolling (self-running, repeating), 0 = manual (one pass, space advances).
extern std::int16_t rolling_mode;

// where names the routine that holds, for frame logs and recordings.
void hold_screen(int n, std::source_location where = std::source_location::current());
void suspend_until_enter();
[[noreturn]] void quit_demo(int status);

}  // namespace kav
