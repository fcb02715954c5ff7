// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The kit's frames: borders, titles, the widened windows and what each leaves active.
#include <string>

#include "kit/frames.hpp"
#include "kit/lists.hpp"
#include "kit/narration.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::HeadlessTest;

// Draws the frames, lists, highlights and narration boxes on a headless screen and reads the
// result back cell by cell. SetUp paints a uniform grey page, so a cell that a drawing call never
// touched still reads 77 and stray painting shows up beside a frame. text and attrs take a row, a
// first column and a last column, all counted from 1, and attrs gives two hex digits per cell,
// background first. The tests also check the window, cursor and colour left behind, because
// whatever is printed next depends on them.
class Kit : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        console_take_screen();
        console_set_bg(7);
        console_clear();
    }
    // Cursor positions are absolute screen columns and rows, so a freshly opened window has its
    // cursor at its own left and top, not at 1,1.
    void expect_window(Rect w) {
        EXPECT_EQ(screen().active_window(), w);
        EXPECT_EQ(screen().cursor_x(), w.l);
        EXPECT_EQ(screen().cursor_y(), w.t);
    }
};

// The frame is 21 columns wide, which leaves 19 between the corners. "Files" with a space on
// either side takes 7, so 12 dashes split 6 and 6. "File" leaves 13, and the odd dash goes to the
// right. An empty title gets no spaces at all, just 19 dashes.
TEST_F(Kit, DialogTitleIsCentredBetweenDashRuns) {
    struct Case {
        const char* title;
        const char* top;
    };
    const Case cases[] = {
        {"Files", "┌────── Files ──────┐"},
        {"File", "┌────── File ───────┐"},
        {"", "┌───────────────────┐"},
    };
    for (const Case& c : cases) {
        draw_dialog_frame(5, 3, 25, 12, 3, 0, c.title);
        EXPECT_EQ(text(3, 5, 25), c.top) << c.title;
    }
}

TEST_F(Kit, DialogFrameWithShadow) {
    draw_dialog_frame(5, 3, 25, 12, 3, 0, "Files");
    for (int y = 4; y <= 9; ++y) EXPECT_EQ(text(y, 5, 25), "│                   │") << y;
    // The divider sits two rows above the bottom border, at 12 - 2 = 10, leaving row 11 as the
    // single row beneath it.
    EXPECT_EQ(text(10, 5, 25), "├───────────────────┤");
    EXPECT_EQ(text(11, 5, 25), "│                   │");
    EXPECT_EQ(text(12, 5, 25), "└───────────────────┘");
    EXPECT_EQ(attrs(12, 5, 25), test::attr_run(0x30, 21));
    // Shadow: two columns to the right from the second row, and the row below from the third column.
    EXPECT_EQ(attrs(3, 26, 27), "7777");
    for (int y = 4; y <= 13; ++y) EXPECT_EQ(attrs(y, 26, 27), "0707") << y;
    EXPECT_EQ(attrs(13, 5, 6), "7777");
    EXPECT_EQ(attrs(13, 7, 27), test::attr_run(0x07, 21));
    EXPECT_EQ(attrs(13, 28, 28), "77");
    // The window is the frame less one cell on each side, so the divider on row 10 lies inside it
    // and text scrolled or printed that far would overwrite it.
    expect_window({6, 4, 24, 11});
    // The shadow is painted in 07, yet the dialog's own colours must be current again afterwards,
    // or the caller's text would come out in shadow colours.
    EXPECT_EQ(screen().attr(), 0x30);
}

TEST_F(Kit, FlatDialogFrameLeavesSurroundingsAlone) {
    draw_dialog_frame_flat(5, 3, 25, 12, 3, 0, "");
    // Row 13 from column 5 to 27 is where the shadowed variant puts its lower shadow; here all 23
    // cells keep the page colour.
    EXPECT_EQ(attrs(13, 5, 27), test::attr_run(0x77, 23));
    EXPECT_EQ(attrs(4, 26, 27), "7777");
    expect_window({6, 4, 24, 11});
}

TEST_F(Kit, CaptionFrame) {
    draw_caption_frame(17, 18, 63, 24, 1, 15);
    std::string top = "┌";
    // Columns 17 to 63 make 47 cells, so 45 dashes fit between the corners. The string is built by
    // repetition because each dash is several bytes in UTF-8.
    for (int i = 0; i < 45; ++i) top += "─";
    EXPECT_EQ(text(18, 17, 63), top + "┐");
    for (int y = 19; y <= 23; ++y) {
        EXPECT_EQ(text(y, 17, 17), "│");
        EXPECT_EQ(text(y, 63, 63), "│");
    }
    EXPECT_EQ(text(24, 17, 17), "└");
    EXPECT_EQ(text(24, 63, 63), "┘");
    EXPECT_EQ(attrs(24, 17, 63), test::attr_run(0x1F, 47));
    EXPECT_EQ(attrs(24, 64, 65), "7777");  // no shadow
    expect_window({18, 19, 62, 23});
}

// The rectangle given ends at row 24, but the lower border is on row 23 and row 24 is only a blank
// strip in the pane's colours.
TEST_F(Kit, PaneFrameEndsOneRowAboveItsFill) {
    draw_pane_frame(41, 9, 80, 24, 0, 3);
    EXPECT_EQ(text(9, 41, 41), "┌");
    EXPECT_EQ(text(9, 80, 80), "┐");
    for (int y = 10; y <= 22; ++y) {
        EXPECT_EQ(text(y, 41, 41), "│") << y;
        EXPECT_EQ(text(y, 80, 80), "│") << y;
    }
    EXPECT_EQ(text(23, 41, 41), "└");
    EXPECT_EQ(text(23, 80, 80), "┘");
    EXPECT_EQ(text(24, 41, 80), std::string(40, ' '));
    EXPECT_EQ(attrs(24, 41, 80), test::attr_run(0x03, 40));
    EXPECT_EQ(attrs(25, 41, 80), test::attr_run(0x77, 40));
    // The window stops one row above the given bottom, which here is row 23, the border's own row.
    // The last row free for text is therefore 22.
    expect_window({42, 10, 79, 23});
}

// The right border is replaced by a scroll bar between the corners: arrows on rows 6 and 10, the
// thumb on row 7 and the track on rows 8 and 9.
TEST_F(Kit, ListBoxScrollBar) {
    draw_list_box(10, 5, 30, 11);
    EXPECT_EQ(text(5, 10, 10) + text(5, 30, 30), "┌┐");
    EXPECT_EQ(text(6, 10, 30), "│                   ↑");
    EXPECT_EQ(text(7, 30, 30), "▓");
    EXPECT_EQ(text(8, 30, 30), "▒");
    EXPECT_EQ(text(9, 30, 30), "▒");
    EXPECT_EQ(text(10, 10, 10) + text(10, 30, 30), "│↓");
    EXPECT_EQ(text(11, 10, 10) + text(11, 30, 30), "└┘");
    EXPECT_EQ(attrs(11, 10, 30), test::attr_run(0x17, 21));
    EXPECT_EQ(text(7, 31, 31), " ");
    EXPECT_EQ(attrs(7, 31, 31), "77");
    expect_window({11, 6, 29, 10});
}

// Fills the first interior row to its last cell, the point where an interior window one column too
// wide or misplaced would damage the border.
TEST_F(Kit, FullInteriorRowLeavesRightBorderAlone) {
    struct Case {
        const char* name;
        void (*draw)();
        int right_col;
        int row;
        int width;
    };
    // The frames are drawn one over another without clearing. That does no harm, since the border
    // cell is read after each draw and compared with itself.
    const Case cases[] = {
        {"dialog", [] { draw_dialog_frame(5, 3, 25, 12, 3, 0, "T"); }, 25, 4, 19},
        {"caption", [] { draw_caption_frame(17, 18, 63, 24, 1, 15); }, 63, 19, 45},
        {"pane", [] { draw_pane_frame(41, 9, 80, 24, 0, 3); }, 80, 10, 38},
        {"list", [] { draw_list_box(10, 5, 30, 11); }, 30, 6, 19},
    };
    for (const Case& c : cases) {
        c.draw();
        const std::string right = text(c.row, c.right_col, c.right_col);
        // Printing starts at the cursor the frame left behind, so the row filled is the window's
        // top row. For the dialog, 19 marks run from column 6 to 24.
        console_print("%s", std::string(static_cast<std::size_t>(c.width), '#'));
        EXPECT_EQ(text(c.row, c.right_col, c.right_col), right) << c.name;
        EXPECT_EQ(text(c.row, c.right_col - c.width, c.right_col - 1),
                  std::string(static_cast<std::size_t>(c.width), '#'))
            << c.name;
    }
}

TEST_F(Kit, StatusLineAndClearingAreas) {
    show_status_line("Hello");
    EXPECT_EQ(text(25, 1, 6), "Hello ");
    EXPECT_EQ(attrs(25, 1, 5), test::attr_run(0x70, 5));
    EXPECT_EQ(screen().active_window(), (Rect{1, 25, 80, 25}));
    EXPECT_EQ(screen().cursor_x(), 6);

    console_set_fg(14);
    blank_region(2, 2, 4, 3);
    // Only the background becomes black; the foreground set just before, 14, is kept, giving 0e.
    // Columns 1 and 5 show that nothing outside the rectangle is painted.
    EXPECT_EQ(attrs(3, 1, 5), "770e0e0e77");
    EXPECT_EQ(screen().attr(), 0x0E);

    // The full window is needed before the clear, because the status line and the blanked region
    // have changed the active window.
    console_window(1, 1, 80, 25);
    console_set_bg(1);
    console_set_fg(15);
    console_clear();
    clear_caption_area();
    // Same rule as above with another background: grey 7 with the current foreground 15 gives 7f,
    // over 55 columns from 14 to 68.
    EXPECT_EQ(attrs(17, 13, 69), "1f" + test::attr_run(0x7F, 55) + "1f");
    EXPECT_EQ(attrs(23, 14, 68), test::attr_run(0x7F, 55));
    EXPECT_EQ(attrs(24, 14, 14), "1f");
    expect_window({14, 17, 68, 23});
}

TEST_F(Kit, FieldDots) {
    console_window(3, 3, 20, 3);
    console_print("Name");
    draw_field_dots(5);
    // Dots start at the cursor: "Name" fills columns 3 to 6, five dots fill 7 to 11, and column 12
    // stays blank.
    EXPECT_EQ(text(3, 3, 12), "Name····· ");
}

TEST_F(Kit, NarrationBoxWithShadow) {
    draw_narration_box({{14, 17, 66, 22}, true, " First\n\n Third"});
    // Text begins one cell inside the border, at column 15 and row 18, and each newline returns to
    // column 15. The empty line leaves row 19 blank.
    EXPECT_EQ(text(18, 15, 21), " First ");
    EXPECT_EQ(text(19, 15, 21), "       ");
    EXPECT_EQ(text(20, 15, 21), " Third ");
    EXPECT_EQ(attrs(18, 15, 15), "1f");
    EXPECT_EQ(attrs(18, 67, 68), "0707");
    EXPECT_EQ(attrs(23, 16, 68), test::attr_run(0x07, 53));
    // " Third" is six characters from column 15, so the cursor rests just after it, at 21.
    EXPECT_EQ(screen().cursor_x(), 21);
    EXPECT_EQ(screen().cursor_y(), 20);

    // A box drawn in the same place must wipe the earlier text, even when it has none of its own.
    draw_narration_box({{14, 17, 66, 22}, false, ""});
    EXPECT_EQ(text(18, 15, 21), "       ");
}

}  // namespace

namespace {

TEST_F(Kit, HandListHasScrollBarInsteadOfRightBorder) {
    constexpr std::string_view entries[] = {" MARKETING1", " SALES1"};
    draw_hand_list({{7, 10, 73, 18}, 63, 7, entries});
    // The inner width, 63, places the bar, not the rectangle's right edge: 7 + 63 + 1 = 71,
    // leaving columns 72 and 73 spare.
    EXPECT_EQ(text(10, 7, 8) + text(10, 70, 72), "┌──┐ ");
    EXPECT_EQ(text(11, 7, 19), "│ MARKETING1 ");
    EXPECT_EQ(text(12, 7, 14), "│ SALES1");
    const char* bar[] = {"↑", "▓", "▒", "▒", "▒", "▒", "↓"};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(text(11 + row, 71, 71), bar[row]) << row;
        EXPECT_EQ(text(11 + row, 70, 70), " ");
    }
    EXPECT_EQ(text(18, 7, 8) + text(18, 70, 71), "└──┘");
    EXPECT_EQ(attrs(14, 7, 71), test::attr_run(0x1F, 65));
    EXPECT_EQ(attrs(14, 72, 73), "7777");  // the spare columns are not painted
    // The cursor ends just past the lower right corner, which is the last cell drawn.
    EXPECT_EQ(screen().cursor_x(), 72);
    EXPECT_EQ(screen().cursor_y(), 18);
}

TEST_F(Kit, HandListInLightGrey) {
    constexpr std::string_view entries[] = {" ADMIN"};
    // The fifth value is the text colour, 7 here; without it the previous list came out in 15.
    // Three rows plus two borders occupy rows 8 to 12, although the rectangle reaches row 17.
    draw_hand_list({{9, 8, 33, 17}, 21, 3, entries, 7});
    EXPECT_EQ(text(9, 9, 31), "│ ADMIN               ↑");
    for (int y = 8; y <= 12; ++y) EXPECT_EQ(attrs(y, 9, 31), test::attr_run(0x17, 23)) << y;
    EXPECT_EQ(screen().attr(), 0x17);
}

TEST_F(Kit, HighlightWritesOverTextAndParks) {
    console_window(1, 20, 80, 20);
    console_print("      < Zoom >");
    // Foreground comes before background here, and a background of 9 shows as 1, hence 17. The
    // final true parks the cursor on the last letter, column 14; without it the cursor stops after
    // the text, at 15.
    draw_highlight({{7, 20, 20, 20}, 7, 9, "< Zoom >", true});
    EXPECT_EQ(text(20, 7, 14), "< Zoom >");
    EXPECT_EQ(attrs(20, 6, 15), "77" + test::attr_run(0x17, 8) + "77");
    EXPECT_EQ(screen().cursor_x(), 14);
    draw_highlight({{7, 20, 20, 20}, 0, 3, "< Zoom >"});
    EXPECT_EQ(screen().cursor_x(), 15);
}

TEST_F(Kit, HighlightDrawsItsHotKeyLetterInItsOwnColour) {
    // The letter index counts from 0 and includes the leading space, so 6 is the p of "profile",
    // at column 10. Only its foreground changes, from 1 to 4.
    draw_highlight({{4, 3, 30, 3}, 1, 7, " Load profile ", true, 6, 4});
    EXPECT_EQ(text(3, 4, 17), " Load profile ");
    EXPECT_EQ(attrs(3, 4, 17), test::attr_run(0x71, 6) + "74" + test::attr_run(0x71, 7));
    // The letter's colour must not stay current after the call.
    EXPECT_EQ(screen().attr(), 0x71);
    EXPECT_EQ(screen().cursor_x(), 17);
    draw_highlight({{4, 3, 30, 3}, 0, 3, "ab", false, 1, 4});
    EXPECT_EQ(attrs(3, 4, 5), "3034");
    EXPECT_EQ(screen().cursor_x(), 6);
}

}  // namespace

}  // namespace kav
