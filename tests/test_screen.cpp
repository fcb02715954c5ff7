// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The writer rules, windows, attributes and rectangle save/restore of the screen model.
#include <gtest/gtest.h>

#include <string>

#include "console/frame_text.hpp"
#include "console/screen.hpp"

namespace kav {

namespace {

std::string row(const Screen& s, int y, int x1, int x2) { return row_text(s.cells(), y, x1, x2); }

TEST(Writer, GlyphInLastColumnMovesToNextRowAtOnce) {
    Screen s;
    s.window(10, 5, 14, 8);
    s.write("abcde");
    EXPECT_EQ(row(s, 5, 10, 14), "abcde");
    EXPECT_EQ(s.cursor_x(), 10);
    EXPECT_EQ(s.cursor_y(), 6);
}

TEST(Writer, GlyphInBottomRightScrollsWithFillOfOldBottomRowsLeftCell) {
    Screen s;
    s.window(10, 5, 14, 7);
    s.set_bg(1);
    s.write("11111");
    s.write("22222");
    s.set_bg(2);  // the bottom row starts in blue, ends in green
    s.write("3");
    s.set_bg(4);
    s.write("3333");
    EXPECT_EQ(row(s, 5, 10, 14), "22222");
    EXPECT_EQ(row(s, 6, 10, 14), "33333");
    EXPECT_EQ(row(s, 7, 10, 14), "     ");
    // The new row takes the attribute of the old bottom row's leftmost cell.
    EXPECT_EQ(row_attrs(s.cells(), 7, 10, 14), "2727272727");
    EXPECT_EQ(s.cursor_x(), 10);
    EXPECT_EQ(s.cursor_y(), 7);
    // Outside the window nothing moved.
    EXPECT_EQ(row(s, 4, 9, 15), "       ");
    EXPECT_EQ(row(s, 7, 15, 15), " ");
}

TEST(Writer, ControlBytes) {
    Screen s;
    s.window(3, 2, 20, 4);
    int bells = 0;
    s.on_bell = [&] { ++bells; };

    s.write("abc\rX");
    EXPECT_EQ(row(s, 2, 3, 5), "Xbc");  // CR returns to the window's left column

    s.write("\b\b");  // backspace stops at the left column and erases nothing
    EXPECT_EQ(s.cursor_x(), 3);
    EXPECT_EQ(row(s, 2, 3, 5), "Xbc");

    s.write("\a");
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(s.cursor_x(), 3);
    EXPECT_EQ(row(s, 2, 3, 5), "Xbc");

    s.write("ab\ncd");  // LF goes to column l of the next row
    EXPECT_EQ(row(s, 3, 3, 4), "cd");
    EXPECT_EQ(s.cursor_x(), 5);

    s.write("\t");  // TAB is a glyph like any other
    EXPECT_EQ(s.at(5, 3).ch, 9);

    s.write("\n\n");  // LF on the bottom row scrolls
    EXPECT_EQ(row(s, 2, 3, 4), "cd");
    EXPECT_EQ(s.cursor_y(), 4);
}

TEST(Writer, WindowAndGotoRefusals) {
    struct Case {
        int l, t, r, b;
    };
    const Case refused[] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26},
                            {5, 1, 4, 25},  {1, 9, 80, 8},  {-3, -3, 2, 2}};
    for (const Case& c : refused) {
        Screen s;
        s.window(10, 10, 20, 12);
        s.go_to(3, 2);
        s.window(c.l, c.t, c.r, c.b);
        EXPECT_EQ(s.active_window(), (Rect{10, 10, 20, 12})) << c.l << "," << c.t << "," << c.r << "," << c.b;
        EXPECT_EQ(s.cursor_x(), 12);
        EXPECT_EQ(s.cursor_y(), 11);
    }

    Screen s;
    s.window(10, 10, 20, 12);
    s.go_to(11, 3);  // the last cell of the window
    EXPECT_EQ(s.cursor_x(), 20);
    EXPECT_EQ(s.cursor_y(), 12);
    for (auto [x, y] : {std::pair{12, 1}, {1, 4}, {0, 1}, {1, 0}}) {
        s.go_to(x, y);
        EXPECT_EQ(s.cursor_x(), 20) << x << "," << y;
        EXPECT_EQ(s.cursor_y(), 12);
    }
    s.window(1, 1, 80, 25);  // an accepted window puts the cursor at its corner
    EXPECT_EQ(s.cursor_x(), 1);
    EXPECT_EQ(s.cursor_y(), 1);
}

TEST(Writer, AttributeOperations) {
    struct Case {
        int start;
        void (*op)(Screen&);
        int expected;
    };
    const Case cases[] = {
        {0x17, [](Screen& s) { s.set_fg(15); }, 0x1F},
        {0x17, [](Screen& s) { s.set_fg(0x8E); }, 0x9E},  // bit 7 sets blink
        {0x9F, [](Screen& s) { s.set_fg(3); }, 0x13},  // and its absence clears it
        {0x1F, [](Screen& s) { s.set_bg(15); }, 0x7F},  // backgrounds are modulo 8
        {0x8F, [](Screen& s) { s.set_bg(9); }, 0x9F},
        {0x17, [](Screen& s) { s.bright(); }, 0x1F},
        {0x1F, [](Screen& s) { s.dim(); }, 0x17},
    };
    for (const Case& c : cases) {
        Screen s;
        s.set_bg((c.start >> 4) & 7);
        s.set_fg((c.start & 15) | (c.start & 0x80));
        ASSERT_EQ(s.attr(), c.start);
        c.op(s);
        EXPECT_EQ(s.attr(), c.expected) << std::hex << c.start;
    }
}

TEST(Writer, ClearBlanksOnlyTheWindowInTheCurrentAttribute) {
    Screen s;
    s.write(std::string(80 * 3, 'x'));
    s.window(5, 2, 8, 2);
    s.set_bg(3);
    s.go_to(2, 1);
    s.clear();
    EXPECT_EQ(row(s, 2, 4, 9), "x    x");
    EXPECT_EQ(row_attrs(s.cells(), 2, 4, 9), "073737373707");
    EXPECT_EQ(s.cursor_x(), 5);
    EXPECT_EQ(s.cursor_y(), 2);
}

TEST(Rectangles, SaveCopiesRowByRowAndRestorePutsBack) {
    Screen s;
    s.window(2, 3, 4, 5);
    s.set_bg(1);
    s.write("abcdef");
    Snapshot buf{};
    ASSERT_EQ(s.save_rect(2, 3, 4, 4, buf), true);
    const std::uint8_t expected[] = {'a', 0x17, 'b', 0x17, 'c', 0x17, 'd', 0x17, 'e', 0x17, 'f', 0x17};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), buf.begin()));

    s.window(1, 1, 80, 25);
    s.set_bg(0);
    s.clear();
    // The saved width with fewer rows puts back the top rows only.
    EXPECT_TRUE(s.restore_rect(2, 3, 4, 3, buf));
    EXPECT_EQ(row(s, 3, 1, 5), " abc ");
    EXPECT_EQ(row(s, 4, 1, 5), "     ");
    EXPECT_EQ(s.at(3, 3).attr, 0x17);
}

TEST(Rectangles, BadRectangleSavesAndRestoresNothing) {
    struct Case {
        int l, t, r, b;
    };
    // Coordinates below 1 are refused like those past the screen's edge.
    const Case bad[] = {{0, 1, 5, 5}, {1, 0, 5, 5}, {1, 1, 81, 5}, {1, 1, 5, 26},
                        {6, 1, 5, 5}, {1, 6, 5, 5}, {-1, -1, 3, 3}};
    for (const Case& c : bad) {
        Screen s;
        Snapshot buf{};
        buf.fill(0xAB);
        EXPECT_FALSE(s.save_rect(c.l, c.t, c.r, c.b, buf));
        EXPECT_EQ(buf[0], 0xAB);
        const CellGrid before = s.cells();
        EXPECT_FALSE(s.restore_rect(c.l, c.t, c.r, c.b, buf));
        EXPECT_EQ(s.cells(), before) << c.l << "," << c.t << "," << c.r << "," << c.b;
    }
    Screen s;
    Snapshot buf{};
    EXPECT_TRUE(s.save_rect(1, 1, 80, 25, buf));
    EXPECT_TRUE(s.restore_rect(80, 25, 80, 25, buf));
}

}  // namespace

}  // namespace kav
