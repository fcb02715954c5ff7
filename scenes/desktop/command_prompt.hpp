// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The simulated desktop's full-screen command prompts and the "dir" typed
// at one. None of them holds; the chapters hold after them.
#pragma once

namespace kav {

// The Avix prompt. Leaves the window (1,2)-(80,25), white on black, the
// cursor right after the prompt on row 2.
void show_command_prompt();
// The Tilvar compatibility box prompt; leaves the same, after its prompt.
void show_compatibility_box();
// Types "dir" at the Avix prompt and prints the listing and a new prompt.
void print_dir_listing();

}  // namespace kav
