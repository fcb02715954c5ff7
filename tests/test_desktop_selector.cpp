// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The Program Selector screen and its select bar moves.
#include <string>

#include "scenes/desktop/program_selector.hpp"
#include "support/desktop.hpp"

namespace kav {

namespace {

using kav::test::attr_run;
using kav::test::hold;
using kav::test::desktop::Bars;
using kav::test::desktop::lit_bars;

using ProgramSelector = test::desktop::DesktopTest;

// The line character takes several bytes in UTF-8, so the std::string(n, char) constructor used
// for blanks can't build this run.
std::string rule(int n) { return test::repeat("─", n); }

TEST_F(ProgramSelector, ScreenAtItsHold) {
    play(true, show_program_selector);
    // An ASSERT, because the frame of hold 1 is fetched next and everything below reads it.
    ASSERT_EQ(host.hold_count(), 1);
    EXPECT_EQ(host.hold_seconds_total(), 3);
    const Frame& f = hold(host, 1);
    // These two lambdas read the frame captured at the hold. The local attrs hides the fixture's
    // helper of that name, which looks at the live screen instead.
    const auto row = [&](int y, int x1, int x2) { return test::text(f, y, x1, x2); };
    const auto attrs = [&](int y, int x1, int x2) { return test::attrs(f, y, x1, x2); };

    // The widths add up to the full row: 10 + 51 + 1 + 11 + 7 = 80, with the divider in column 62.
    EXPECT_EQ(row(1, 1, 80), "    Update" + std::string(51, ' ') + "│    F1=Help" + std::string(7, ' '));
    EXPECT_EQ(attrs(1, 1, 80), attr_run(0x70, 80));
    EXPECT_EQ(row(3, 30, 49), "  Program Selector  ");
    EXPECT_EQ(row(5, 1, 80), "  Use ← or → to move between Start a Program and Switch to a Running Program.   ");
    EXPECT_EQ(row(6, 1, 80), "  Use ↑ or ↓ to move select bar, then press Enter.  Press F10 to Update lists.  ");
    for (int y = 2; y <= 8; ++y) EXPECT_EQ(attrs(y, 1, 80), attr_run(0x03, 80)) << y;

    // Both frames run from row 9 to row 23; row 24 stays blank under both.
    EXPECT_EQ(row(9, 1, 80), "┌" + rule(37) + "┐ ┌" + rule(38) + "┐");
    // The four border cells of a row are joined into one string: column 1, columns 39-41 with the
    // gap at 40, and column 80.
    for (int y = 10; y <= 22; ++y) EXPECT_EQ(row(y, 1, 1) + row(y, 39, 41) + row(y, 80, 80), "││ ││") << y;
    EXPECT_EQ(row(23, 1, 80), "└" + rule(37) + "┘ └" + rule(38) + "┘");
    EXPECT_EQ(row(24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(attrs(24, 1, 80), attr_run(0x03, 80));
    EXPECT_EQ(row(25, 1, 80), std::string(80, ' '));

    EXPECT_EQ(row(10, 2, 38), "   Start a Program                   ");
    // The rule spans columns 5-20, one column more than its 15-letter title, and the blank in
    // column 21 proves that it stops there. The right pane's rule is exactly as long as its title.
    EXPECT_EQ(row(11, 2, 20), "   " + rule(16));
    EXPECT_EQ(row(11, 21, 21), " ");
    EXPECT_EQ(row(10, 42, 79), "   Switch to a Running Program        ");
    EXPECT_EQ(row(11, 42, 71), "   " + rule(27));
    EXPECT_EQ(row(11, 72, 72), " ");
    EXPECT_EQ(attrs(10, 2, 38), attr_run(0x03, 37));

    const char* start[] = {"* Avix Command Prompt *", "Network Administrator", "Logon to network",
                           "View Server Console",     "View Network Services", "View Scheduled Tasks",
                           "Far Job a Program"};
    const char* running[] = {"Tilvar Command Prompt", "QSH.EXE", "Network Administrator"};
    for (int i = 0; i < 7; ++i) {
        const int y = 13 + i;
        const std::string entry = start[i];
        // Three leading columns plus 34 for the name and its padding fill the 37 columns inside
        // the left frame. The right pane is one column wider, hence 35 there.
        EXPECT_EQ(row(y, 2, 38), "  ■" + entry + std::string(34 - entry.size(), ' ')) << y;
        EXPECT_EQ(attrs(y, 4, 4), "0f") << y;
    }
    for (int i = 0; i < 3; ++i) {
        const int y = 13 + i;
        const std::string entry = running[i];
        EXPECT_EQ(row(y, 42, 79), "  ■" + entry + std::string(35 - entry.size(), ' ')) << y;
        EXPECT_EQ(attrs(y, 44, 44), "0f") << y;
    }
    // Row 16 would hold a fourth running program, so a blank row shows that the list ends after
    // three.
    EXPECT_EQ(row(16, 42, 79), std::string(38, ' '));

    // The bar: columns 45-74 of row 13, clear of the frame; the ■ before it keeps its colours.
    EXPECT_EQ(lit_bars(f.cells), (Bars{{13, true}}));
    EXPECT_EQ(attrs(13, 75, 80), attr_run(0x03, 5) + "03");
    EXPECT_EQ(f.cursor_x, 74);
    EXPECT_EQ(f.cursor_y, 13);
    expect_left_behind({45, 13, 79, 13}, 74, 13, 0x55);
}

TEST_F(ProgramSelector, MoveToStartPane) {
    play(false, [] {
        show_program_selector();
        move_selector_to_start_pane();
    });
    // The one hold is the selector's own; moving the bar across to the other pane adds none.
    EXPECT_EQ(host.hold_count(), 1);
    // An exact match on the list also proves that the bar in the running pane went out, as it
    // would otherwise appear as a second entry.
    EXPECT_EQ(lit_bars(screen().cells()), (Bars{{13, false}}));
    EXPECT_EQ(text(13, 4, 35), "■* Avix Command Prompt *        ");
    EXPECT_EQ(attrs(13, 4, 4), "0f");
    EXPECT_EQ(attrs(13, 35, 38), attr_run(0x03, 4));
    // The cursor rests on the bar's last cell: it starts in column 5 and is 30 wide, so 5 + 30 - 1
    // = 34. In the running pane the same sum gives 74.
    expect_left_behind({5, 13, 48, 13}, 34, 13, 0x55);
}

TEST_F(ProgramSelector, WalkToNetworkAdministratorHoldsOnTheWay) {
    play(false, [] {
        show_program_selector();
        move_selector_to_network_administrator();
    });
    // The second hold catches the bar halfway, on row 14. The target, third in the running list,
    // is on row 15 and is checked on the live screen.
    ASSERT_EQ(host.hold_count(), 2);
    EXPECT_EQ(lit_bars(hold(host, 2).cells), (Bars{{14, true}}));
    EXPECT_EQ(hold(host, 2).cursor_x, 74);
    EXPECT_EQ(hold(host, 2).cursor_y, 14);
    EXPECT_EQ(lit_bars(screen().cells()), (Bars{{15, true}}));
    EXPECT_EQ(text(15, 44, 75), "■Network Administrator          ");
    expect_left_behind({45, 15, 79, 15}, 74, 15, 0x5F);
    // Manual holds add nothing to the sleep clock, so zero means that the walk makes no timed
    // pauses of its own.
    EXPECT_EQ(host.sleep_total(), 0);
}

TEST_F(ProgramSelector, RollingHoldsAreTheSelectorsThreeSecondsAndOneOnTheWay) {
    play(true, [] {
        show_program_selector();
        move_selector_to_network_administrator();
    });
    // Rolling holds are slept through, so the clock must show exactly 3 + 1 seconds; anything
    // above 4000 ms would be an extra pause.
    EXPECT_EQ(host.hold_seconds_total(), 4);
    EXPECT_EQ(host.sleep_total(), 4000);
}

}  // namespace

}  // namespace kav
