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

namespace kav {

namespace {

using namespace look;

// The first dialog and its shadow stand in rows 6-21; the snapshot reaches
// the status line, though only rows 5-24 are put back.
constexpr Rect segment_area{2, 5, 80, 25};
constexpr Rect segment_restore{2, 5, 80, 24};
constexpr Rect caption_area{13, 17, 69, 23};

// --- Show Print Queues For... ---

constexpr Rect servers_box{6, 6, 58, 20};
constexpr std::string_view servers_title = "Show Print Queues For...";

constexpr DialogText servers_texts[] = {
    {13, 8, "Servername [\\\\MARKETING1", 4, "]"},
    {13, 10, "Visible Servers       Redirected devices"},
    {10, 19, "< Zoom >"},
    {47, 19, "< Done >"},
};

constexpr std::string_view server_entries[] = {" MARKETING1", " SALES1"};
constexpr std::string_view device_entries[] = {" LPT1", " LPT2"};

constexpr HandList server_list{{11, 11, 31, 20}, 17, 5, server_entries, list_fg};
constexpr HandList device_list{{34, 11, 54, 20}, 18, 5, device_entries, list_fg};

// --- Print Queues for \\MARKETING1 ---

constexpr Rect queues_box{2, 6, 78, 20};
constexpr std::string_view queues_title = "Print Queues for \\\\MARKETING1";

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

constexpr std::string_view queue_entries[] = {
    " LASERJET   QUEUE( 2 Jobs )                     * Queue Active *",
    "    KORV                      1     1024         Printing",
    "    SANVIK                    2   100674         Waiting",
    " EPSON      QUEUE( 1 Jobs )                     * Queue Active *",
    "    HOLVEN                    1     9087         Printing",
};

constexpr HandList queue_list{{5, 8, 76, 17}, 69, 8, queue_entries, list_fg};

// --- Narration ---

constexpr NarrationBox print_queue_management_box{caption_frame_wide, true,
                                                  " Print Queue management is also provided from the\n"
                                                  " View menu.  Each server's Print Queues and Print\n"
                                                  " Devices are displayed..."};
constexpr NarrationBox print_job_control_box{caption_frame_wide, true,
                                             " Administrators have full control over the status\n"
                                             " and disposition of each print job."};

void save(const Rect& r, Snapshot& buf) { console_save_rect(r.l, r.t, r.r, r.b, buf); }
void restore(const Rect& r, const Snapshot& buf) { console_restore_rect(r.l, r.t, r.r, r.b, buf); }

}  // namespace

void caption_print_queue_management() { draw_narration_box(print_queue_management_box); }
void caption_print_job_control() { draw_narration_box(print_job_control_box); }

void show_print_queue_servers() {
    save(segment_area, screen_slot_1);
    const Rect& b = servers_box;
    draw_dialog_frame(b.l, b.t, b.r, b.b, dialog_bg, dialog_fg, servers_title);
    print_dialog_texts(b, servers_texts);
    draw_hand_list(server_list);
    draw_hand_list(device_list);
    hold_screen(2);
    save(caption_area, screen_slot_3);
    caption_print_queue_management();
    hold_screen(7);
    restore(caption_area, screen_slot_3);
    show_print_queues();
}

void show_print_queues() {
    const Rect& b = queues_box;
    draw_dialog_frame_flat(b.l, b.t, b.r, b.b, dialog_bg, dialog_fg, queues_title);
    print_dialog_texts(b, queues_texts);
    draw_hand_list(queue_list);
    hold_screen(3);
    caption_print_job_control();
    hold_screen(7);
    restore(segment_restore, screen_slot_1);
}

}  // namespace kav
