// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/status/audit.hpp"

#include <span>
#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"
#include "kit/narration.hpp"
#include "scenes/admin_menus/admin_menus.hpp"
#include "scenes/status/accounts.hpp"

namespace kav {

namespace {

using namespace look;

// Plays two scrolling-log dialogs from constant tables, then goes on to the user accounts scene
// and a closing caption. Each dialog is one LogScene record, and show_log_dialog walks it in a
// fixed order: save what lies beneath, draw the frame, scroll the log in, run the narration, press
// Done, restore. Two snapshots are alive at once, a local one of the screen before the dialog and
// screen_slot_1 with the finished dialog. The positions and sizes within a record must agree with
// one another, since nothing here derives one from another.
struct Narration {
    void (*caption)();
    int hold_seconds;
};

// A dialog whose list a log scrolls through, narrated, then closed with
// its Done button.
struct LogScene {
    Dialog dialog;
    // The dialog with its shadow and the narration boxes with theirs.
    Rect covered;
    // Exactly the list's interior left of the scroll-bar column: the log
    // scrolls in here and the list's borders stay put.
    Rect log_window;
    std::span<const std::string_view> log;  // oldest first
    // Run in order, each box drawn over the one before with no restore between, so a later box
    // must cover an earlier one completely. An empty span goes straight on to the Done button.
    std::span<const Narration> narration;
    // Screen position of the button's last character: the eight-character label that starts at
    // column 65 ends at 65 + 7 = 72, and the one that starts at 60 ends at 67.
    int done_cursor_x;
    int done_cursor_y;
    Highlight done;
    // Whether the cursor is parked in the corner once the dialog has gone;
    // otherwise the Done button's window stays active.
    bool park_when_closed;
};

constexpr DialogText audit_texts[] = {
    {11, 7, "Username"}, {31, 7, "Type"},       {45, 7, "Time/Date"},
    {8, 19, "< Save >"}, {18, 19, "< Clear >"}, {65, 19, "< Done >"},
};

// Eight rows of 65 columns, which the scene's log_window repeats as columns 9 to 73 and rows 9 to
// 16. Change the two together.
constexpr HandList audit_list[] = {{{8, 8, 76, 20}, 65, 8}};

// Two strings an entry, heading then detail, so 12 entries make 24 lines. In a list of 8 rows the
// last four entries stay in view and the first eight scroll away.
constexpr std::string_view audit_log[] = {
    "***                  Server          Sat Aug 27 15:16:35 1988", "   Server Started",
    "SERVER               Session         Sat Aug 27 15:17:07 1988", "   Logon Guest",
    "***                  Server          Sat Aug 27 17:23:30 1988", "   Server Started",
    "SERVER               Session         Sat Aug 27 17:23:54 1988", "   Logon Guest",
    "SERVER               Session         Sat Aug 27 19:24:03 1988", "   Logoff Auto-Disconnect",
    "SERVER               Session         Sat Aug 27 21:10:12 1988", "   Logon Guest",
    "SERVER               Session         Sat Aug 27 23:10:18 1988", "   Logoff Auto-Disconnect",
    "SERVER               Session         Sun Aug 28 09:27:54 1988", "   Logon Guest",
    "SERVER               Session         Sun Aug 28 11:28:06 1988", "   Logoff Auto-Disconnect",
    "SERVER               Session         Sun Aug 28 19:00:07 1988", "   Logon Guest",
    "SERVER               Share           Sun Aug 28 20:58:21 1988", "   Unknown",
    "SERVER               Session         Sun Aug 28 20:58:33 1988", "   Logoff Normal",
};

constexpr DialogText error_texts[] = {
    {13, 6, "Service"},   {32, 6, "Error"},      {46, 6, "Date/Time"}, {11, 16, "< Zoom >"},
    {21, 16, "< Save >"}, {31, 16, "< Clear >"}, {60, 16, "< Done >"},
};

constexpr HandList error_list[] = {{{11, 7, 72, 14}, 59, 6}};

// One string an entry here: seven lines in six rows scroll once, so the first entry is out of view
// when printing ends.
constexpr std::string_view error_log[] = {
    " SERVER              NET3176      Aug 27, 1988, 15:16:26",
    " SPOOLER             NET3203      Sep 12, 1988, 20:08:07",
    " SERVER              NET3176      Sep 12, 1988, 15:16:26",
    " SPOOLER             NET3203      Sep 13, 1988, 19:32:13",
    " SERVER              NET3176      Sep 14, 1988, 15:16:26",
    " SERVER              NET3179      Sep 17, 1988, 15:16:26",
    " WKSTA               NET3203      Sep 17, 1988, 19:38:15",
};

constexpr NarrationBox audit_filtering_box{{9, 17, 71, 22},
                                           true,
                                           " Audit trail entries can be filtered, so that all, some    \n"
                                           " or no resources are audited.  Entries include login/logout\n"
                                           " file access, connections/disconnections, com ports,       \n"
                                           " printers and many other resources/activities."};

// Has the same frame as the filtering box it replaces on screen. Its three lines leave the last of
// the four inner rows, 18 to 21, blank; a shorter frame would let the first box show below it.
constexpr NarrationBox audit_entries_box{{9, 17, 71, 22},
                                         true,
                                         " Entries show userid, date and time, and activity.  Audit\n"
                                         " log entries can be used for resource accounting and     \n"
                                         " tailoring security to specific customer needs."};

constexpr NarrationBox error_log_box{caption_frame_wide, true,
                                     " The Error Log allows on-line problem determination,\n"
                                     " by providing on-line error messages and memory     \n"
                                     " dumps.  This is a unique feature of Kestrovanne,   \n"
                                     " not available on other systems."};

// The first inner row stays blank.
constexpr NarrationBox return_to_selector_box{caption_frame_wide, true,
                                              "\n"
                                              " To return to the Program Selector from the menus,\n"
                                              " simply press <CTRL><ESC>."};

// The caption functions are declared in the header, so their addresses can be taken here ahead of
// their bodies.
constexpr Narration audit_narration[] = {
    {caption_audit_filtering, 8},
    {caption_audit_entries, 7},
};

constexpr Narration error_narration[] = {
    {caption_error_log, 7},
};

// The covered area goes two columns past the dialog's right edge (77 + 2 = 79) and one row past
// the narration frame's bottom (22 + 1 = 23) to take in the shadows. A smaller one would leave
// cells behind on closing.
constexpr LogScene network_audit_trail{
    .dialog = {.box = {5, 5, 77, 20}, .title = "Network Audit Trail", .texts = audit_texts, .lists = audit_list},
    .covered = {5, 5, 79, 23},
    .log_window = {9, 9, 73, 16},
    .log = audit_log,
    .narration = audit_narration,
    .done_cursor_x = 72,
    .done_cursor_y = 19,
    .done = {{65, 19, 78, 19}, pressed_fg, pressed_bg, "< Done >"},
    .park_when_closed = false,
};

constexpr LogScene network_error_log{
    .dialog = {.box = {8, 5, 74, 17}, .title = "Network Error Log", .texts = error_texts, .lists = error_list},
    .covered = {2, 5, 80, 24},
    .log_window = {12, 8, 70, 13},
    .log = error_log,
    .narration = error_narration,
    .done_cursor_x = 67,
    .done_cursor_y = 16,
    .done = {{60, 16, 78, 16}, pressed_fg, pressed_bg, "< Done >", true},
    .park_when_closed = true,
};

// Every line goes to the window, so the writer's scroll leaves its last lines showing.
void print_log(const Rect& window, std::span<const std::string_view> log) {
    // Stays the active window after the return, so the caller has to set its own before it places
    // the cursor.
    console_window(window.l, window.t, window.r, window.b);
    for (std::size_t k = 0; k < log.size(); ++k) {
        // The line feed comes before a line, not after it: one after the last line would scroll
        // the list once more and leave its bottom row blank.
        if (k > 0) console_print("\n");
        console_print("%s", log[k]);
    }
}

void show_log_dialog(const LogScene& d) {
    const Rect& c = d.covered;
    // A local snapshot, because screen_slot_1 is needed for the second one while this is still
    // held.
    Snapshot under{};
    save_rect(c, under);

    draw_dialog(d.dialog);
    print_log(d.log_window, d.log);

    // Taken once the log is in, so that restoring it removes the captions but keeps the dialog and
    // its scrolled list. A caption that saved to this shared slot would spoil it.
    save_rect(c, screen_slot_1);
    hold_screen(2);
    for (const Narration& n : d.narration) {
        n.caption();
        hold_screen(n.hold_seconds);
    }
    restore_rect(c, screen_slot_1);

    // The button's position is in whole-screen coordinates, while print_log narrowed the window to
    // the list.
    console_window(1, 1, 80, 25);
    console_goto(d.done_cursor_x, d.done_cursor_y);
    hold_screen(1);
    draw_highlight(d.done);
    hold_screen(1);

    restore_rect(c, under);
    if (d.park_when_closed) park_cursor(79, 25);
}

}  // namespace

// Each menu walk leads to the dialog shown after it, so the pairs must stay together. The closing
// caption is drawn without a snapshot and is still up when the chapter returns.
void play_audit_chapter() {
    play_status_menu(StatusItem::audit_trail);
    show_network_audit_trail();
    hold_screen(1);
    play_status_menu(StatusItem::error_log);
    show_network_error_log();
    hold_screen(1);
    play_accounts_menu(AccountsItem::users_groups);
    show_users_groups();
    hold_screen(1);
    caption_return_to_selector();
    hold_screen(2);
}

void caption_audit_filtering() { draw_narration_box(audit_filtering_box); }
void caption_audit_entries() { draw_narration_box(audit_entries_box); }
void caption_error_log() { draw_narration_box(error_log_box); }
void caption_return_to_selector() { draw_narration_box(return_to_selector_box); }

void show_network_audit_trail() { show_log_dialog(network_audit_trail); }
void show_network_error_log() { show_log_dialog(network_error_log); }

}  // namespace kav
