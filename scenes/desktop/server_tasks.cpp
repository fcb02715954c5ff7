// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/desktop/server_tasks.hpp"

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/frames.hpp"
#include "kit/narration.hpp"
#include "kit/text.hpp"
#include "scenes/desktop/command_prompt.hpp"
#include "scenes/desktop/program_selector.hpp"
#include "scenes/desktop/select_bar.hpp"

namespace kav {

namespace {

constexpr NarrationBox task_scheduling_box{{13, 18, 68, 24},
                                           false,
                                           "  Kestrovanne allows the administrator to schedule \n"
                                           "  tasks that will run at prescribed times of the \n"
                                           "  day or days of the week.  Examples of such tasks\n"
                                           "  may be backups, starting or stopping a service\n"
                                           "  or sending a message to a user or group."};

// What the restore after the task scheduling box puts back: from column 12,
// one left of the box, so those cells come back too.
constexpr Rect task_scheduling_covered{12, 18, 68, 24};

constexpr NarrationBox at_example_box{{14, 18, 66, 23},
                                      false,
                                      "\n"
                                      "  This example shows the \"AT\" command and the\n"
                                      "  format for four scheduled tasks."};

// The longest line has 50 characters in an interior of 51 columns. A line that filled the interior
// would wrap before its own line feed and cost an extra row.
constexpr NarrationBox remote_run_option_box{{14, 18, 66, 23},
                                             false,
                                             "  When a server is installed, several options   \n"
                                             "  are set.  The \"Farjob\" option allows servers\n"
                                             "  to execute jobs submitted from the workstations."};

constexpr NarrationBox remote_run_output_box{{11, 18, 70, 24},
                                             false,
                                             "  Output from the \"Farjob\" program is shown on the   \n"
                                             "  workstation, although the program is running on the  \n"
                                             "  server.  This is a valuable feature for compute bound\n"
                                             "  processes, such as compiles, report generation,      \n"
                                             "  database indexing and printer output formatting."};

// The rows follow from the order of the start pane's entries: "View Scheduled Tasks" has index 5,
// so 13 + 5 = 18, and "Far Job a Program" has index 6, so 19. Reordering or inserting entries
// there means changing these too.
constexpr int scheduled_tasks_row = 18;
constexpr int remote_run_row = 19;
// An entry the bar passes stays lit for 300 ms, the target for 400 before the walk returns: five
// steps and the arrival at row 18 take 1900 ms, the walk to row 19 takes 2200.
constexpr int bar_step_ms = 300;
constexpr int bar_arrival_ms = 400;

constexpr std::string_view scheduled_tasks[] = {
    "       1   Next TH                 11:00   Net Send Users The lunch meeting...",
    "       2   Each T W TH             22:00   Backup C:*.* D:*.* E:*.*",
    "       3   Today                   11:40   Net Send Users The server will b...",
    "       4   Each M W F               5:00   Net Load profile.pro",
};

// 79 wide: the line feed ends the row, where an 80th hyphen would have
// wrapped first and left a blank row under it.
constexpr int at_rule_width = 79;

// The bar leaves the running Tilvar prompt and steps down the start pane,
// one entry lit at a time, until it rests on the target.
void walk_start_pane_to(int target_row) {
    // The walk assumes the selector as show_program_selector leaves it, with the bar on the
    // running pane's first entry. Without this write two bars would be lit.
    write_select_bar(first_entry_row, Pane::running, false);
    for (int row = first_entry_row; row <= target_row; ++row) {
        // write_select_bar uses the row less 13 as the entry's index, so the target must lie from
        // 13 to 19, the seven start entries. Below 13 the loop would not run and no bar would be
        // lit.
        write_select_bar(row, Pane::start, true);
        if (row == target_row) {
            sleep_ms(bar_arrival_ms);
        } else {
            sleep_ms(bar_step_ms);
            write_select_bar(row, Pane::start, false);
        }
    }
}

}  // namespace

void caption_task_scheduling() { draw_narration_box(task_scheduling_box); }
void caption_at_example() { draw_narration_box(at_example_box); }
void caption_remote_run_option() { draw_narration_box(remote_run_option_box); }
void caption_remote_run_output() { draw_narration_box(remote_run_output_box); }

void move_selector_to_scheduled_tasks() { walk_start_pane_to(scheduled_tasks_row); }

void move_selector_to_remote_run() { walk_start_pane_to(remote_run_row); }

// Has to follow show_command_prompt directly: the typed "at" continues the prompt's row, in the
// window and colours left there. The closing prompt has no line feed, so the cursor rests right
// after it.
void print_at_listing() {
    console_print("a");
    console_print("t\n\n");
    console_print("Status ID   Day                     Time    Command Line\n");
    console_print("%s\n", run('-', at_rule_width));
    for (std::string_view task : scheduled_tasks) console_print("%s\n", task);
    console_print("\n[C:\\]");
}

void print_remote_run_output() {
    console_print("Farjob index.exe\n\n");
    console_print("Database is being reindexed.\n\n");
    console_print("[C:\\]");
}

void play_scheduled_tasks_chapter() {
    show_program_selector();
    Snapshot under{};
    // Saved before the caption is drawn, or the restore would bring the box back.
    save_rect(task_scheduling_covered, under);
    caption_task_scheduling();
    hold_screen(7);
    // Must come before the walk: the bar covers columns 5 to 34, and on row 18 it would write
    // across the box's top frame, which starts at column 13.
    restore_rect(task_scheduling_covered, under);
    move_selector_to_scheduled_tasks();
    show_command_prompt();
    print_at_listing();
    hold_screen(2);
    caption_at_example();
    hold_screen(7);
}

void play_remote_run_chapter() {
    show_program_selector();
    // The box has no shadow: its frame is all it covers.
    Snapshot under{};
    save_rect(remote_run_option_box.frame, under);
    caption_remote_run_option();
    hold_screen(7);
    // This walk goes on to row 19, so with the box still up the bar would cut through its frame
    // and its first text line.
    restore_rect(remote_run_option_box.frame, under);
    move_selector_to_remote_run();
    show_command_prompt();
    print_remote_run_output();
    hold_screen(4);
    caption_remote_run_output();
    hold_screen(6);
    // The chapter ends on a freshly drawn selector, the bar back on the running Tilvar prompt,
    // after that call's own hold of 3.
    show_program_selector();
}

}  // namespace kav
