// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/status/statistics.hpp"

#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/lists.hpp"
#include "kit/narration.hpp"
#include "scenes/admin_menus/admin_menus.hpp"

namespace kav {

namespace {

// A dialog with the narration box that explains it.
struct StatisticsScene {
    Dialog dialog;
    // What the dialog, its shadow, its narration box and that box's shadow cover.
    Rect covered;
    // Draws its box over the open dialog and leaves it there; the restore that closes the dialog
    // removes both. The box therefore has to stay inside the covered area.
    void (*narrate)();
};

// Rows start in column 3, just inside the box's left edge at 2. Both halves of a row sit in one
// string, so a left-hand value one digit longer needs one blank fewer after it to keep the right
// half aligned.
constexpr DialogText server_texts[] = {
    {3, 8, "  Statistics since . . :  Sun Sep 04 21:53:22 1988"},
    {3, 10, "  Sessions accepted    :  4        Bytes received  . . . . . . : 6833"},
    {3, 11, "  Sessions timed out   :  2        Bytes sent  . . . . . . . . : 904"},
    {3, 12, "  Sessions errored out :  1        Average response time (msec): 24"},
    {3, 14, "  Network I/O errors   :  0        Network I/Os performed  . . :  32"},
    {3, 15, "  System errors  . . . :  0        Files accessed  . . . . . . :  15"},
    {3, 16, "  Password violations  :  0        Comm devices accessed . . . :  3"},
    {3, 17, "  Permission violations:  0        Print jobs spooled  . . . . :  9"},
    {3, 20, "  < Clear Statistics >                                           < Done >"},
};

// Column 12 is one right of this box's left edge at 11. Text positions are screen coordinates, so
// moving the box means moving these rows and the covered area as well.
constexpr DialogText workstation_texts[] = {
    {12, 8, "  Statistics since . . :  Sun Sep 04 21:53:22 1988"},
    {12, 10, "  Number of server sessions started    :  2"},
    {12, 11, "  Sessions unexpectedly disconnected   :  0"},
    {12, 12, "  Sessions successfully reconnected    :  0"},
    {12, 14, "  Total Network I/O's performed  . . . :  34"},
    {12, 15, "  Total Network I/O errors . . . . . . :  0"},
    {12, 18, "  < Clear Statistics >                           < Done >"},
};

// The headings stand directly above the list, whose window begins at row 8, and line up with its
// entries through blanks alone: two blanks from column 3 put the first heading at column 5, where
// the names also start after the list's border and one blank.
constexpr DialogText sessions_texts[] = {
    {3, 6, "  Computer        User             Guest  # of  # of   Session    Idle"},
    {3, 7, "  Name            Name             Logon  Uses  Opens  Time       Time"},
    {3, 18, "  < Zoom >   <Disconnect>                                      < Done >"},
};

// The seventh row is left empty.
constexpr std::string_view session_entries[] = {
    " KORVWKSTA       KORV                     4     5     01:34:43  00:12:56 ",
    " TULMWKSTA       TULM                     2     3     02:12:31  00:43:25 ",
    " PELKWKSTA       PELK                     2     9     01:32:11  00:12:54 ",
    " SANVIKSSTA      SANVIK                   1     2     00:21:29  00:10:42 ",
    " BESTLWKSTA      BESTL                    4    12     03:10:11  01:31:45 ",
    " HOLVENWKSTA     HOLVEN                   3     9     01:11:45  00:32:12 ",
};

// The window reaches one column past the list so that each line feed
// returns to column 3.
constexpr HandList session_list[] = {{{3, 8, 78, 16}, 73, 7, session_entries}};

constexpr NarrationBox status_menus_box{caption_frame, true,
                                        " Network Status menus provide information on\n"
                                        " resource utilization for better system     \n"
                                        " management."};

// Four lines fill the inner rows 20 to 23 of this frame, so a fifth would run into the bottom
// border.
constexpr NarrationBox server_statistics_box{{14, 19, 66, 24},
                                             true,
                                             " Displays information on the utilization of the \n"
                                             " server resources, including number of sessions,\n"
                                             " errors, password violations, data transmitted/ \n"
                                             " received and average response time."};

// Three lines in the four inner rows 19 to 22, so the last one stays blank.
constexpr NarrationBox workstation_statistics_box{{14, 18, 66, 23},
                                                  true,
                                                  "  Displays the activity on the workstation.  This \n"
                                                  "  monitors user activity on the network and can be\n"
                                                  "  used for charge-back accounting of network use."};

constexpr NarrationBox session_control_box{caption_frame, true,
                                           " The admin can view session statistics as well as \n"
                                           " control network use.  Examples would be forcing  \n"
                                           " a station disconnect or stopping additional links\n"
                                           " to resources."};

// The right edge is the dialog's plus two columns of shadow, 78 + 2 = 80, and the bottom is the
// narration frame's plus one row, 24 + 1 = 25. The narration box reaches lower than the dialog, so
// it decides the bottom.
constexpr StatisticsScene server_statistics{
    .dialog = {.box = {2, 6, 78, 21}, .title = "Server Statistics Information", .texts = server_texts},
    .covered = {2, 5, 80, 25},
    .narrate = caption_server_statistics,
};

// By the same sum, 71 + 2 = 73 and 23 + 1 = 24.
constexpr StatisticsScene workstation_statistics{
    .dialog = {.box = {11, 6, 71, 19}, .title = "Workstation Statistics Information", .texts = workstation_texts},
    .covered = {7, 5, 73, 24},
    .narrate = caption_workstation_statistics,
};

constexpr StatisticsScene sessions_to_server{
    .dialog = {.box = {2, 5, 78, 19},
               .title = "Sessions to this Server",
               .texts = sessions_texts,
               .lists = session_list},
    .covered = {2, 5, 80, 24},
    .narrate = caption_session_control,
};

// Shared by the three dialogs, which differ in their tables alone. The screen under the covered
// area is the same after the call as before it, so the calls can follow one another in any order.
void show_statistics_dialog(const StatisticsScene& d) {
    // Held locally, so nothing that narrate or draw_dialog saves in a shared slot can overwrite
    // it.
    Snapshot under{};
    save_rect(d.covered, under);

    draw_dialog(d.dialog);
    // Gives the figures time to be read before the narration box hides part of the dialog.
    hold_screen(3);

    d.narrate();
    hold_screen(7);

    // Anything drawn outside the covered area would survive this and stay on screen.
    restore_rect(d.covered, under);
}

}  // namespace

// Alternates a menu walk with the dialog it leads to. No hold is needed between them, since each
// dialog has its own holds of 3 and 7 and closes itself.
void play_statistics_chapter() {
    caption_status_menus();
    hold_screen(5);
    // The opening caption was drawn without a snapshot, so it is cleared here rather than
    // restored, before the first menu walk starts.
    clear_caption_area();
    play_status_menu(StatusItem::server_statistics);
    show_server_statistics();
    play_status_menu(StatusItem::workstation_statistics);
    show_workstation_statistics();
    play_status_menu(StatusItem::session_status);
    show_sessions_to_server();
}

// The caption functions draw and return at once; how long a box stays and how it is removed is up
// to the caller.
void caption_status_menus() { draw_narration_box(status_menus_box); }
void caption_server_statistics() { draw_narration_box(server_statistics_box); }
void caption_workstation_statistics() { draw_narration_box(workstation_statistics_box); }
void caption_session_control() { draw_narration_box(session_control_box); }

void show_server_statistics() { show_statistics_dialog(server_statistics); }
void show_workstation_statistics() { show_statistics_dialog(workstation_statistics); }
void show_sessions_to_server() { show_statistics_dialog(sessions_to_server); }

}  // namespace kav
