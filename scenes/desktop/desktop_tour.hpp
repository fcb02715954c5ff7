// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter a: the Program Selector explained, the select bar moved to the
// command prompt, a "dir" there, and the Tilvar compatibility box.
#pragma once

namespace kav {

void play_desktop_tour();

// The chapter's narration boxes; each draws its box and text, no hold.
void caption_program_selector();
void caption_menu_editor();
void caption_running_programs();
void caption_moving_the_select_bar();
void caption_starting_an_application();
void caption_command_prompt();
void caption_switching_applications();
void caption_compatibility_box();
void caption_back_to_selector();

}  // namespace kav
