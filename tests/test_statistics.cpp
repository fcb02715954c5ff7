// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter d: the statistics dialogs and the sessions list over the screen
// they find, their narration boxes and what they put back.
#include <string>
#include <vector>

#include "scenes/admin_menus/admin_menus.hpp"
#include "scenes/status/statistics.hpp"
#include "support/admin_screen.hpp"

namespace kav {

namespace {

using kav::test::AdminScreenTest;
using kav::test::hold;
using test::repeat;

bool black_blank(const Frame& f, int x, int y) {
    const Cell& c = cell_at(f.cells, x, y);
    return c.ch == ' ' && attr_bg(c.attr) == 0;
}

// The shadow of a box: two columns right of it from its second row, and the row below it from its third column.
void expect_shadow(const Frame& f, const Rect& box, const char* what) {
    for (int y = box.t + 1; y <= box.b + 1; ++y)
        for (int x = box.r + 1; x <= box.r + 2; ++x)
            EXPECT_TRUE(black_blank(f, x, y)) << what << " (" << x << "," << y << ")";
    for (int x = box.l + 2; x <= box.r; ++x) EXPECT_TRUE(black_blank(f, x, box.b + 1)) << what << " (" << x << ")";
}

using Statistics = AdminScreenTest;

TEST_F(Statistics, EachDialogHoldsNarratesAndLeavesNoTrace) {
    struct Case {
        const char* name;
        void (*routine)();
        Rect frame;
        const char* title_row;
        Rect narration;
    };
    const Case cases[] = {
        {"server_statistics",
         show_server_statistics,
         {2, 6, 78, 21},
         "─ Server Statistics Information ─",
         {14, 19, 66, 24}},
        {"workstation_statistics",
         show_workstation_statistics,
         {11, 6, 71, 19},
         "─ Workstation Statistics Information ─",
         {14, 18, 66, 23}},
        {"sessions_to_server",
         show_sessions_to_server,
         {2, 5, 78, 19},
         "─ Sessions to this Server ─",
         {14, 17, 66, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = static_cast<int>(host.holds().size()) + 1;
        play_over_pattern(c.routine);
        ASSERT_EQ(host.hold_count(), first + 1);

        const Frame& dialog = hold(host, first);
        EXPECT_EQ(dialog.reason.value, 3);
        EXPECT_NE(test::text(dialog, c.frame.t, c.frame.l, c.frame.r).find(c.title_row), std::string::npos);
        EXPECT_EQ(
            test::text(dialog, c.frame.b, c.frame.l, c.frame.l) + test::text(dialog, c.frame.b, c.frame.r, c.frame.r),
            "└┘");
        expect_shadow(dialog, c.frame, "dialog");

        const Frame& narrated = hold(host, first + 1);
        EXPECT_EQ(narrated.reason.value, 7);
        const Rect& n = c.narration;
        EXPECT_EQ(test::text(narrated, n.t, n.l, n.l) + test::text(narrated, n.b, n.r, n.r), "┌┘");
        EXPECT_EQ(test::attrs(narrated, n.b, n.l, n.r), test::attr_run(0x1F, n.r - n.l + 1));
        expect_shadow(narrated, n, "narration");

        EXPECT_TRUE(screen().cells() == before) << test::dump(screen().cells());
    }
}

TEST_F(Statistics, ServerStatisticsValuesAndButtons) {
    play_over_pattern(show_server_statistics);
    const Frame& f = hold(host, 1);
    EXPECT_EQ(test::text(f, 8, 3, 52), "  Statistics since . . :  Sun Sep 04 21:53:22 1988");
    // Right-hand values follow their colon after one blank in rows 10-12, after two in rows 14-17.
    const struct {
        int row;
        const char* value;
    } values[] = {{10, " 6833"}, {11, " 904"}, {12, " 24"}, {14, "  32"}, {15, "  15"}, {16, "  3"}, {17, "  9"}};
    for (const auto& v : values) {
        const std::string row = test::text(f, v.row, 3, 77);
        const std::size_t colon = row.rfind(':');
        ASSERT_NE(colon, std::string::npos) << v.row;
        EXPECT_EQ(row.substr(colon + 1, std::string(v.value).size() + 1), std::string(v.value) + " ") << v.row;
    }
    for (int row : {7, 9, 13, 18}) EXPECT_EQ(test::text(f, row, 3, 77), std::string(75, ' ')) << row;
    EXPECT_EQ(test::text(f, 19, 2, 78), "├" + repeat("─", 75) + "┤");
    EXPECT_EQ(test::text(f, 20, 3, 24), "  < Clear Statistics >");
    EXPECT_EQ(test::text(f, 20, 68, 77), "< Done >  ");
    EXPECT_EQ(test::attrs(f, 20, 3, 77), test::attr_run(0x30, 75));
}

TEST_F(Statistics, SessionListColumnsAndEmptySeventhRow) {
    play_over_pattern(show_sessions_to_server);
    const Frame& f = hold(host, 1);
    EXPECT_EQ(test::text(f, 6, 5, 12), "Computer");
    EXPECT_EQ(test::text(f, 7, 5, 8), "Name");
    EXPECT_EQ(test::text(f, 8, 3, 4) + test::text(f, 8, 76, 77), "┌──┐");
    // The list's window reaches into the dialog's right border, which it leaves alone.
    for (int y = 8; y <= 16; ++y) EXPECT_EQ(test::text(f, y, 78, 78) + test::attrs(f, y, 78, 78), "│30") << y;
    EXPECT_EQ(test::text(f, 16, 3, 4) + test::text(f, 16, 76, 77), "└──┘");
    // Computer name from column 5, user from 21, uses ending in 46, opens in 52, times at 58-65 and 68-75.
    EXPECT_EQ(test::text(f, 13, 3, 20), "│ BESTLWKSTA      ");
    EXPECT_EQ(test::text(f, 13, 21, 26), "BESTL ");
    EXPECT_EQ(test::text(f, 13, 45, 46) + test::text(f, 13, 51, 52), " 412");
    EXPECT_EQ(test::text(f, 13, 57, 76), " 03:10:11  01:31:45 ");
    const char* bar[] = {"↑", "▓", "▒", "▒", "▒", "▒", "↓"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(test::text(f, 9 + k, 77, 77), bar[k]) << k;
    EXPECT_EQ(test::text(f, 15, 3, 77), "│" + std::string(73, ' ') + "↓");
    for (int y = 8; y <= 16; ++y) EXPECT_EQ(test::attrs(f, y, 3, 77), test::attr_run(0x1F, 75)) << y;
    EXPECT_EQ(test::attrs(f, 17, 3, 77).substr(0, 2), "30");  // the separator row is the dialog's again
    EXPECT_EQ(test::text(f, 18, 3, 27), "  < Zoom >   <Disconnect>");
}

// Chapter d over the administrator main screen, in both modes: the holds,
// their names in the storyboard, the pauses of the menu walks, and the screen it leaves.
TEST_F(Statistics, ChapterHoldsAndPausesInBothModes) {
    const std::vector<int> seconds = {5, 1, 3, 7, 1, 3, 7, 1, 3, 7};
    const std::vector<std::pair<std::string, int>> names = {
        {"play_statistics_chapter", 1},     {"play_status_menu", 1},
        {"show_server_statistics", 2},      {"play_status_menu", 1},
        {"show_workstation_statistics", 2}, {"play_status_menu", 1},
        {"show_sessions_to_server", 2},
    };
    constexpr int walk_pauses_ms = (5 + 4 + 2) * 300;
    for (const bool rolling : {true, false}) {
        SCOPED_TRACE(rolling ? "rolling" : "manual");
        play_chapter(rolling, Chapter::statistics);
        EXPECT_EQ(hold_seconds(), seconds);
        EXPECT_EQ(hold_names(), names);
        EXPECT_EQ(host.hold_seconds_total(), 38);
        EXPECT_EQ(host.sleep_total(), walk_pauses_ms + (rolling ? 38000 : 0));

        // The introduction stands in the caption area until the first menu opens.
        const Frame& intro = hold(host, 1);
        EXPECT_EQ(test::text(intro, 18, 15, 58), " Network Status menus provide information on");
        expect_shadow(intro, {14, 17, 66, 22}, "introduction");

        // The main screen is whole again but for the status line; the caption
        // area is light grey blanks once more.
        for (int y = 1; y <= 24; ++y) {
            EXPECT_EQ(text(y), row_text(before, y)) << y;
            for (int x = 1; x <= 80; ++x) {
                const bool caption_area = x >= 14 && x <= 68 && y >= 17 && y <= 23;
                const std::uint8_t want = caption_area ? 0x70 : cell_at(before, x, y).attr;
                EXPECT_EQ(screen().at(x, y).attr & (caption_area ? attr_bg_mask : 0xFF), want)
                    << "(" << x << "," << y << ")";
            }
        }
        EXPECT_EQ(text(25, 1, 61), " Check the status of shared devices" + std::string(26, ' '));
    }
}

}  // namespace

}  // namespace kav
