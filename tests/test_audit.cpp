// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter e's two log dialogs: the logs scrolled into their lists, the
// narration over them, the Done highlight and what they put back.
#include <string>
#include <vector>

#include "scenes/admin_menus/admin_menus.hpp"
#include "scenes/status/audit.hpp"
#include "support/admin_screen.hpp"

namespace kav {

using test::repeat;

namespace {

using kav::test::AdminScreenTest;
using kav::test::hold;

// What each log dialog must show when drawn: the log's last lines, oldest at the top.
struct LogCase {
    // Shown as the trace when a check fails, since both dialogs run through the same loops.
    const char* name;
    void (*routine)();
    // The inside of the list. Its borders stand one column and one row outside, with the scroll
    // bar in the right border.
    Rect text_window;
    // One entry for each row of text_window, without trailing blanks; the checks pad each to the
    // window's width. Entries must be ASCII, because their byte length is used as a column count.
    std::vector<std::string> visible;
    // The first column of the eight-cell Done button.
    int done_x;
    int done_y;
    // Differs between the two: the audit trail's button ends in column 72 and the cursor goes on
    // to 73, while the error log's ends in 67 and the cursor stays on that cell.
    int cursor_after_done;
};

const LogCase log_cases[] = {
    {"audit trail",
     show_network_audit_trail,
     {9, 9, 73, 16},
     {
         "SERVER               Session         Sun Aug 28 11:28:06 1988",  // line 17
         "   Logoff Auto-Disconnect", "SERVER               Session         Sun Aug 28 19:00:07 1988", "   Logon Guest",
         "SERVER               Share           Sun Aug 28 20:58:21 1988", "   Unknown",
         "SERVER               Session         Sun Aug 28 20:58:33 1988",
         "   Logoff Normal",  // line 24
     },
     65,
     19,
     73},
    {"error log",
     show_network_error_log,
     {12, 8, 70, 13},
     {
         " SPOOLER             NET3203      Sep 12, 1988, 20:08:07",  // line 2
         " SERVER              NET3176      Sep 12, 1988, 15:16:26",
         " SPOOLER             NET3203      Sep 13, 1988, 19:32:13",
         " SERVER              NET3176      Sep 14, 1988, 15:16:26",
         " SERVER              NET3179      Sep 17, 1988, 15:16:26",
         " WKSTA               NET3203      Sep 17, 1988, 19:38:15",  // line 7
     },
     60,
     16,
     67},
};

using LogDialogs = AdminScreenTest;

TEST_F(LogDialogs, ListShowsTheLastLinesAndKeepsItsBorders) {
    for (const LogCase& c : log_cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        play_over_pattern(c.routine);
        // The first hold shows the finished dialog before any narration covers it.
        const Frame& f = hold(host, 1);
        const Rect& w = c.text_window;
        const int width = w.r - w.l + 1;
        ASSERT_EQ(c.visible.size(), static_cast<std::size_t>(w.b - w.t + 1));
        // Sized for the taller list of 8 rows. The error log has 6 and uses the first entries; on
        // the bottom row of either list the check below replaces the entry with the down arrow.
        const char* bar[] = {"↑", "▓", "▒", "▒", "▒", "▒", "▒", "▒"};
        for (int y = w.t; y <= w.b; ++y) {
            const auto k = static_cast<std::size_t>(y - w.t);
            EXPECT_EQ(test::text(f, y, w.l, w.r),
                      c.visible[k] + repeat(" ", width - static_cast<int>(c.visible[k].size())))
                << y;
            EXPECT_EQ(test::text(f, y, w.l - 1, w.l - 1), "│") << y;
            EXPECT_EQ(test::text(f, y, w.r + 1, w.r + 1), y == w.b ? "↓" : bar[k]) << y;
            // Two cells more than the window's width, because the left border and the scroll bar
            // share the list's colours: 67 cells for the audit trail.
            EXPECT_EQ(test::attrs(f, y, w.l - 1, w.r + 1), test::attr_run(0x1F, w.r - w.l + 3)) << y;
        }
        EXPECT_EQ(test::text(f, w.t - 1, w.l - 1, w.l) + test::text(f, w.t - 1, w.r, w.r + 1), "┌──┐");
        EXPECT_EQ(test::text(f, w.b + 1, w.l - 1, w.l) + test::text(f, w.b + 1, w.r, w.r + 1), "└──┘");
        // The last line has no line feed: the cursor stays after it on the bottom row.
        EXPECT_EQ(f.cursor_y, w.b);
        // The audit trail ends with "   Logoff Normal", 16 characters from column 9, which puts
        // the cursor in column 25. A final line feed would have scrolled the list up and left its
        // bottom row empty.
        EXPECT_EQ(f.cursor_x, w.l + static_cast<int>(c.visible.back().size()));
    }
}

TEST_F(LogDialogs, NarrationGoesAndDoneIsPressedAloneThenNoTrace) {
    for (const LogCase& c : log_cases) {
        SCOPED_TRACE(c.name);
        restart(false);
        play_over_pattern(c.routine);
        const auto holds = host.holds();
        // The dialogs have different numbers of holds, five and four, so the frames below are
        // picked from both ends. The first is the bare dialog, the last but one the dialog without
        // narration, and the last the pressed button.
        ASSERT_GE(holds.size(), 4U);
        const Frame& drawn = *holds.front();
        const Frame& ready = *holds[holds.size() - 2];
        const Frame& pressed = *holds.back();

        // The narration boxes covered the lower rows; the dialog is whole again before Done.
        EXPECT_TRUE(ready.cells == drawn.cells) << test::dump(ready.cells);
        // Before the press the cursor is on the button's last cell in both dialogs.
        EXPECT_EQ(ready.cursor_x, c.done_x + 7);
        EXPECT_EQ(ready.cursor_y, c.done_y);

        // Only the button's eight cells change, to light grey on blue.
        for (int y = 1; y <= screen_height; ++y) {
            // Other rows are compared by attributes alone, as pressing is expected to recolour the
            // button only.
            if (y != c.done_y) {
                EXPECT_EQ(test::attrs(pressed, y), test::attrs(drawn, y)) << y;
                continue;
            }
            EXPECT_EQ(test::text(pressed, y), test::text(drawn, y));
            // The button's row is split in three, so that a highlight spilling over on either side
            // is caught.
            EXPECT_EQ(test::attrs(pressed, y, 1, c.done_x - 1), test::attrs(drawn, y, 1, c.done_x - 1));
            EXPECT_EQ(test::attrs(pressed, y, c.done_x, c.done_x + 7), test::attr_run(0x17, 8));
            EXPECT_EQ(test::attrs(pressed, y, c.done_x + 8, 80), test::attrs(drawn, y, c.done_x + 8, 80));
        }
        EXPECT_EQ(test::text(pressed, c.done_y, c.done_x, c.done_x + 7), "< Done >");
        EXPECT_EQ(pressed.cursor_x, c.cursor_after_done);

        // By now the routine has returned, so the dialog and its shadow must be gone too.
        EXPECT_TRUE(screen().cells() == before) << test::dump(screen().cells());
    }
}

TEST_F(LogDialogs, NarrationBoxesCoverTheLowerRows) {
    play_over_pattern(show_network_audit_trail);
    // Both narration holds of the audit trail use the same box, columns 9-71 and rows 17-22, with
    // its shadow in columns 72-73 and on row 23.
    for (int k : {2, 3}) {
        const Frame& f = hold(host, k);
        // One operand has to be a std::string, since two literals cannot be joined with +.
        EXPECT_EQ(test::text(f, 17, 9, 10) + test::text(f, 22, 70, 71), "┌─" + std::string("─┘")) << k;
        EXPECT_EQ(test::text(f, 21, 9, 9) + test::text(f, 21, 71, 71), "││") << k;
        EXPECT_EQ(test::attrs(f, 23, 11, 73), test::attr_run(0x0F, 63)) << k;
        EXPECT_EQ(test::attrs(f, 18, 72, 73), "0f0f") << k;
    }
    EXPECT_EQ(test::text(hold(host, 2), 18, 10, 70),
              " Audit trail entries can be filtered, so that all, some    " + repeat(" ", 2));
    // The second narration leaves the box's last text row blank, so nothing from the first may
    // remain there.
    EXPECT_EQ(test::text(hold(host, 3), 21, 10, 70), std::string(61, ' '));
}

TEST_F(LogDialogs, WhereEachLeavesTheConsole) {
    play_over_pattern(show_network_audit_trail);
    // The audit trail leaves the one-row window of its Done button active, while the error log
    // goes back to the full screen. Whatever follows the audit trail has to set its own window.
    EXPECT_EQ(screen().active_window(), (Rect{65, 19, 78, 19}));
    EXPECT_EQ(screen().cursor_x(), 73);
    play_over_pattern(show_network_error_log);
    EXPECT_EQ(screen().active_window(), (Rect{1, 1, 80, 25}));
    EXPECT_EQ(screen().cursor_x(), 79);
    EXPECT_EQ(screen().cursor_y(), 25);
}

// In rolling mode each hold is slept through, so the host's total is the sum of the seconds times
// 1000: 19000 ms for the audit trail and 11000 ms for the error log.
TEST_F(LogDialogs, HoldSecondsRolling) {
    const struct {
        void (*routine)();
        std::vector<int> seconds;
    } cases[] = {{show_network_audit_trail, {2, 8, 7, 1, 1}}, {show_network_error_log, {2, 7, 1, 1}}};
    for (const auto& c : cases) {
        // A fresh host for each case, because sleep_total would otherwise still contain the first
        // routine's time.
        restart(true);
        ASSERT_EQ(play(true, c.routine), std::nullopt);
        EXPECT_EQ(hold_seconds(), c.seconds);
        int total = 0;
        for (int s : c.seconds) total += s;
        EXPECT_EQ(host.sleep_total(), total * 1000);
    }
}

// Chapter e over the administrator main screen, in both modes: the holds,
// their names in the storyboard, the menu walks' and the typing's pauses, and the last box.
TEST_F(LogDialogs, ChapterHoldsAndPausesInBothModes) {
    const std::vector<int> seconds = {1, 2, 8, 7, 1, 1, 1, 1, 2, 7, 1, 1, 1, 2, 2, 7, 2, 1, 3, 5, 3, 4, 1, 3, 1, 1, 2};
    // Consecutive holds of one routine are counted together. The counts split the seconds above in
    // order: the first 1 belongs to play_status_menu and the next five, 2 8 7 1 1, to
    // show_network_audit_trail. They add up to 27, the number of seconds listed.
    const std::vector<std::pair<std::string, int>> names = {
        {"play_status_menu", 1},   {"show_network_audit_trail", 5}, {"play_audit_chapter", 1},
        {"play_status_menu", 1},   {"show_network_error_log", 4},   {"play_audit_chapter", 1},
        {"play_accounts_menu", 1}, {"show_users_groups", 4},        {"show_add_user_account", 5},
        {"show_users_groups", 2},  {"play_audit_chapter", 2},
    };
    // Six bar steps to Audit trail, six to Error log, the Accounts walk, and 14 keystrokes.
    constexpr int pauses_ms = 6 * 300 + 6 * 300 + 2 * 200 + 14 * 200;
    for (const bool rolling : {true, false}) {
        SCOPED_TRACE(rolling ? "rolling" : "manual");
        play_chapter(rolling, Chapter::audit);
        EXPECT_EQ(hold_seconds(), seconds);
        EXPECT_EQ(hold_names(), names);
        EXPECT_EQ(host.hold_seconds_total(), 71);
        // Manual play leaves 6800 ms; rolling play adds the 71 seconds of holds, which makes
        // 77800. The list of hold seconds is the same in both modes.
        EXPECT_EQ(host.sleep_total(), pauses_ms + (rolling ? 71000 : 0));

        // The way back to the selector stays on screen over the main screen.
        EXPECT_EQ(text(17, 13, 13) + text(22, 67, 67), "┌┘");
        EXPECT_EQ(text(18, 14, 66), std::string(53, ' '));
        EXPECT_EQ(text(19, 14, 63), " To return to the Program Selector from the menus,");
        EXPECT_EQ(text(20, 14, 39), " simply press <CTRL><ESC>.");
        EXPECT_EQ(attrs(20, 13, 67), test::attr_run(0x1F, 55));
        for (int y = 1; y <= 24; ++y)
            for (int x = 1; x <= 80; ++x) {
                // Skips the final box in columns 13-67 and rows 17-22 together with its shadow,
                // two columns wider and one row lower. Everything else down to row 24 must equal
                // the main screen.
                if (x >= 13 && x <= 69 && y >= 17 && y <= 23) continue;
                EXPECT_TRUE(screen().at(x, y) == cell_at(before, x, y)) << "(" << x << "," << y << ")";
            }
        // Row 25 is checked on its own, since the Accounts menu has replaced the main screen's
        // text there; 31 characters and 35 blanks make the 66 columns.
        EXPECT_EQ(text(25, 1, 66), " Manage user and group accounts" + std::string(35, ' '));
    }
}

}  // namespace

}  // namespace kav
