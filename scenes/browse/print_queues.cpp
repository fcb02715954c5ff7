// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/browse/print_queues.hpp"

#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"
#include "kit/narration.hpp"
#include "scenes/admin_menus/admin_menus.hpp"

namespace kav {

namespace {

using namespace look;

// The first dialog and its shadow stand in rows 6-21; the snapshot reaches
// the status line, though only rows 5-24 are put back.
constexpr Rect segment_covered{2, 5, 80, 25};
// Has the same left, top and width as segment_covered and differs only in its last row: 20 of the
// 21 saved rows are put back, and the status line in row 25 keeps what it shows.
constexpr Rect segment_restored{2, 5, 80, 24};
// The wide narration box and its shadow.
constexpr Rect caption_area{13, 17, 69, 23};

// --- Show Print Queues For... ---

constexpr DialogText servers_texts[] = {
    {13, 8, "Servername [\\\\MARKETING1", 4, "]"},
    {13, 10, "Visible Servers       Redirected devices"},
    {10, 19, "< Zoom >"},
    {47, 19, "< Done >"},
};

constexpr std::string_view server_entries[] = {" MARKETING1", " SALES1"};
constexpr std::string_view device_entries[] = {" LPT1", " LPT2"};

// The windows take columns 11-31 and 34-54, which leaves two columns free between them and keeps
// both inside the dialog's columns 6-58.
constexpr HandList servers_lists[] = {
    {.window = {11, 11, 31, 20}, .run = 17, .rows = 5, .entries = server_entries, .fg = list_fg},
    {.window = {34, 11, 54, 20}, .run = 18, .rows = 5, .entries = device_entries, .fg = list_fg},
};

constexpr Dialog servers_dialog{
    .box = {6, 6, 58, 20},
    .title = "Show Print Queues For...",
    .texts = servers_texts,
    .lists = servers_lists,
};

// --- Print Queues for \\MARKETING1 ---

constexpr DialogText queues_texts[] = {
    {7, 7, "Name                      Job #    Size        Status"},
    {5, 19, "<Hold>"},
    {13, 19, "<Release>"},
    {24, 19, "<Restart>"},
    {35, 19, "<Zoom>"},
    {43, 19, "<Delete>"},
    {53, 19, "<Purge>"},
    {68, 19, "< Done >"},
};

// A queue row states its number of jobs and that many job rows follow it: two for LASERJET, one
// for EPSON. Spaces line the columns up under the heading in queues_texts, so a longer name has to
// give up some of them.
constexpr std::string_view queue_entries[] = {
    " LASERJET   QUEUE( 2 Jobs )                     * Queue Active *",
    "    KORV                      1     1024         Printing",
    "    SANVIK                    2   100674         Waiting",
    " EPSON      QUEUE( 1 Jobs )                     * Queue Active *",
    "    HOLVEN                    1     9087         Printing",
};

constexpr HandList queue_list[] = {
    {.window = {5, 8, 76, 17}, .run = 69, .rows = 8, .entries = queue_entries, .fg = list_fg}};

// Drawn over the first dialog, whose shadow it covers, so it casts none.
constexpr Dialog queues_dialog{
    .box = {2, 6, 78, 20},
    .title = "Print Queues for \\\\MARKETING1",
    .shadow = false,
    .texts = queues_texts,
    .lists = queue_list,
};

// --- Narration ---

constexpr NarrationBox print_queue_management_box{caption_frame_wide, true,
                                                  " Print Queue management is also provided from the\n"
                                                  " View menu.  Each server's Print Queues and Print\n"
                                                  " Devices are displayed..."};
constexpr NarrationBox print_job_control_box{caption_frame_wide, true,
                                             " Administrators have full control over the status\n"
                                             " and disposition of each print job."};

}  // namespace

void caption_print_queue_management() { draw_narration_box(print_queue_management_box); }
void caption_print_job_control() { draw_narration_box(print_job_control_box); }

void show_print_queue_servers() {
    // Taken before anything is drawn and needed until show_print_queues puts it back, so nothing
    // in between may write screen_slot_1. The caption below uses screen_slot_3.
    save_rect(segment_covered, screen_slot_1);
    draw_dialog(servers_dialog);
    hold_screen(2);
    // Saved with the dialog already up, so putting it back removes the box and leaves the dialog
    // whole.
    save_rect(caption_area, screen_slot_3);
    caption_print_queue_management();
    hold_screen(7);
    // The box and its shadow reach row 23 but the queues dialog ends at row 20; without this, the
    // box's lower rows would stay visible beneath it.
    restore_rect(caption_area, screen_slot_3);
    show_print_queues();
}

// Relies on show_print_queue_servers having filled screen_slot_1. Called alone, it would end by
// putting back whatever that slot last held.
void show_print_queues() {
    draw_dialog(queues_dialog);
    hold_screen(3);
    // Needs no snapshot of its own, as the restore below covers its rows too.
    caption_print_job_control();
    hold_screen(7);
    restore_rect(segment_restored, screen_slot_1);
}

void play_print_queues_segment() {
    play_view_menu_to_print_queues();
    show_print_queue_servers();
    park_cursor(80, 25);  // in the administrator screen's bottom-right cell
    hold_screen(3);
}

}  // namespace kav
