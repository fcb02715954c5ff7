// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapters f and g: scheduled server tasks listed with "at", and a program
// run on the server from a workstation.
#pragma once

namespace kav {

void play_scheduled_tasks_chapter();
// Starts on the Program Selector exactly as the scheduled tasks chapter
// leaves it.
void play_remote_run_chapter();

// Bar walks down the start pane, from the selector as it is first shown.
void move_selector_to_scheduled_tasks();
void move_selector_to_remote_run();

// Output at the Avix prompt just drawn, the cursor after its prompt.
void print_at_listing();
void print_remote_run_output();

// Narration boxes; each leaves its interior active, white on blue.
void caption_task_scheduling();
void caption_at_example();
void caption_remote_run_option();
void caption_remote_run_output();

}  // namespace kav
