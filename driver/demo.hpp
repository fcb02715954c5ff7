// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// kavtor's entry: the command line, the mode, and the storyboard's main sequence.
#pragma once

#include <span>
#include <string_view>

#include "driver/storyboard.hpp"

namespace kav {

enum class CommandLine { rolling, manual, usage };

// args are the arguments after the program's name.
[[nodiscard]] CommandLine parse_command_line(std::span<const std::string_view> args);

// The whole of kavtor on the attached console. Ends the process through the
// console (status 0 after a manual pass, 1 after the usage text or a quit);
// a rolling storyboard never ends by itself.
[[noreturn]] void run_demo(std::span<const std::string_view> args);

void show_opening_slides();
void show_repeat_slides();
void show_closing_screen();

// One chapter of the storyboard, its holds numbered from the chapter's
// first place in the table. The slides open on a cleared screen in the
// first pass (`opening`) and over the closing screen in every later one.
void play_chapter(Chapter chapter, bool opening = false);
// One pass: every chapter of the storyboard's table in its order.
void play_pass(bool opening);

}  // namespace kav
