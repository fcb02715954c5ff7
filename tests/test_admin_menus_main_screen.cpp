// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The administrator main screen: every row laid out by the writer's wrap.
#include <string>

#include "console/colours.hpp"
#include "scenes/admin_menus/admin_menus.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::attr_run;
using kav::test::repeat;

// Builds on the plain headless fixture, because here the main screen is the thing under test and
// not the background for it.
class AdminMainScreen : public test::HeadlessTest {};

TEST_F(AdminMainScreen, WrapCarriesEachRowToItsPlace) {
    ASSERT_EQ(play(false,
                   [] {
                       // Whatever stood there before, in any window and colours, must not show through.
                       console_set_bg(colour::red);
                       console_set_fg(colour::yellow);
                       // One character short of the 80 x 25 = 2000 cells, so the screen is filled
                       // without writing its last cell.
                       console_print("%s", std::string(1999, 'X'));
                       // A small window left active would confine the output if the main screen
                       // relied on the caller's window instead of setting its own.
                       console_window(5, 5, 10, 10);
                       show_admin_main_screen();
                   }),
              std::nullopt);
    EXPECT_TRUE(host.frames().empty()) << "the caller holds, not the screen";

    EXPECT_EQ(text(1), "    View   Message   Config   Status   Accounts                         F1=Help ");
    EXPECT_EQ(attrs(1), attr_run(0x30, 80));
    // 1 + 23 + 32 + 23 + 1 = 80 columns. A title of another length needs new counts on both sides,
    // or the rows after it shift.
    EXPECT_EQ(text(2), "┌" + repeat("─", 23) + " Halverant Avix Kestrovanne 1.0 " + repeat("─", 23) + "┐");
    for (int y = 3; y <= 23; ++y) {
        EXPECT_EQ(text(y, 1, 1) + text(y, 80, 80), "││") << y;
        EXPECT_EQ(text(y, 2, 2), " ") << y;
    }
    EXPECT_EQ(text(24), "└" + repeat("─", 78) + "┘");
    // Also proves that the red and yellow set beforehand are gone from each of these rows.
    for (int y = 2; y <= 25; ++y) EXPECT_EQ(attrs(y), attr_run(0x70, 80)) << y;

    struct Placed {
        int row;
        int col;
        const char* text;
    };
    const Placed placed[] = {
        {3, 3, "Your username: "},
        {3, 33, "KORV "},
        {3, 42, "Administering: "},
        {3, 61, "\\\\MARKETING1 "},
        {4, 3, "Your computer name: "},
        {4, 25, "\\\\MARKETING1 "},
        {4, 42, "0 remote administrators "},
        {6, 3, "18 network files are open. "},
        {6, 42, "0 shared files are open. "},
        {9, 3, "Server operating in user security mode. "},
        {11, 3, "0 user are logged on. "},
        {12, 3, "0 bad password attempts. "},
        {13, 3, "4 errors have occurred. "},
    };
    for (const Placed& p : placed) {
        // The last column of the text: "KORV " at column 33 ends in 37. Reading from one column
        // earlier and expecting a blank there pins the start as well.
        const int end = p.col + static_cast<int>(std::string(p.text).size()) - 1;
        EXPECT_EQ(text(p.row, p.col - 1, end), std::string(" ") + p.text) << p.row << "," << p.col;
    }
    // The rows between the borders that carry no text at all; a wrap that is off by one row would
    // put text into one of them.
    for (int y : {5, 7, 8, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
        EXPECT_EQ(text(y, 2, 79), std::string(78, ' ')) << y;

    EXPECT_EQ(text(25), "  Press the ALT key to select a menu" + std::string(44, ' '));
    EXPECT_EQ(screen().active_window(), (Rect{1, 2, 80, 25}));
    // The text ends in column 36, so the cursor's place shows that blanks were written after it.
    EXPECT_EQ(screen().cursor_x(), 75);
    EXPECT_EQ(screen().cursor_y(), 25);
    EXPECT_EQ(screen().attr(), 0x70);
}

}  // namespace

}  // namespace kav
