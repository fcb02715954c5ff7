// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter a, the desktop tour, and its place in a pass of the storyboard.
#include <string>
#include <string_view>
#include <vector>

#include "driver/demo.hpp"
#include "scenes/desktop/desktop_tour.hpp"
#include "support/desktop.hpp"

namespace kav {

namespace {

using kav::test::attr_run;
using kav::test::hold;
using kav::test::desktop::Bars;
using kav::test::desktop::expect_narration_box;
using kav::test::desktop::lit_bars;

using DesktopTour = test::desktop::DesktopTest;

// With false passed to play, the holds are manual ones, so the clock that sleep_total reads
// advances only for the pauses inside the chapter.
TEST_F(DesktopTour, ManualHoldsAndPauses) {
    play(false, play_desktop_tour);
    ASSERT_EQ(host.hold_count(), 14);
    // The lengths are compared one by one, in playing order, so two swapped holds fail here
    // although their sum would stay the same.
    EXPECT_EQ(hold_seconds(), (std::vector<int>{3, 9, 9, 9, 9, 9, 3, 3, 6, 3, 7, 2, 8, 6}));
    // Manual holds take none of the clock: what is left is typing and listing.
    EXPECT_EQ(host.sleep_total(), 600 + 950);
}

// The same chapter with rolling holds, which do spend clock time: the count stays at 14 and the
// unheld remainder must equal the manual run's.
TEST_F(DesktopTour, RollingHoldsAndPauses) {
    play(true, play_desktop_tour);
    EXPECT_EQ(host.hold_count(), 14);
    // 86 is the sum of the manual list: 3 + 5 × 9 + 3 + 3 + 6 + 3 + 7 + 2 + 8 + 6.
    EXPECT_EQ(host.hold_seconds_total(), 86);
    // Hold lengths are in seconds and the sleep total in milliseconds, hence the factor of 1000;
    // taking the holds out leaves the same 1550.
    EXPECT_EQ(host.sleep_total() - 86 * 1000, 600 + 950);
}

TEST_F(DesktopTour, NarrationBoxesAtTheirHolds) {
    play(false, play_desktop_tour);
    struct Case {
        // Holds are numbered from 1. The numbers missing from the table (1, 7, 8, 10 and 12) are
        // covered by ScreensUnderTheBoxes.
        int hold;
        Rect box;
        std::map<int, std::string> rows;
    };
    // Boxes are left, top, right, bottom in screen cells counted from 1, border included. Row keys
    // are screen rows too, not offsets into the box: under a top edge at 18, row 19 is the first
    // line inside.
    const Case cases[] = {
        {2,
         {17, 18, 63, 24},
         {{19, "     This is the Avix Program Selector"},
          {21, " The menu on the left is a list of programs"},
          {22, " that can be selected to run on the Avix"},
          {23, " server."}}},
        {3,
         {17, 18, 63, 24},
         {{19, " The Avix user or Kestrovanne Administrator"},
          {20, " can easily create new menu items through an"},
          {21, " easy to use menu editor."}}},
        {4,
         {17, 18, 63, 24},
         {{19, " The menu on the right shows programs that"},
          {20, " are currently running.  All applications"},
          {21, " can be started and stopped WITHOUT stopping"},
          {22, " the server."}}},
        {5,
         {17, 18, 63, 24},
         {{20, "   Use a mouse or the cursor keys to move"}, {21, "   between the menus and menu items."}}},
        {6,
         {17, 18, 63, 24},
         {{19, " Click on the entry or highlight the entry"},
          {20, " and hit return to start an application from"},
          {21, " the left hand menu, or to select a running"},
          {22, " application from the right hand menu."}}},
        {9,
         {17, 19, 63, 24},
         {{20, "   This is the Avix command prompt.  Avix"},
          {21, "   uses familiar Tilvar commands such as"},
          {22, "   \"dir\" and \"copy\"."}}},
        {11,
         {17, 19, 63, 24},
         {{20, "  To hot key between Avix applications that"},
          {21, "  are running and the DOS \"compatibility"},
          {22, "  box\" press <ALT><ESC>."}}},
        {13,
         {17, 19, 64, 24},
         {{20, "  This is the DOS 3.x compatibility box. You"},
          {21, "  can run your existing Tilvar applications"},
          {22, "  in this mode."}}},
        {14,
         {17, 19, 64, 24},
         {{21, "  Return to the program selector at any time"}, {22, "  by pressing <CRTL><ESC>."}}},
    };
    for (const Case& c : cases) {
        // Failures are reported from inside the shared helper, so the trace is what tells which
        // hold was wrong.
        SCOPED_TRACE("hold " + std::to_string(c.hold));
        expect_narration_box(hold(host, c.hold), c.box, c.rows);
    }
    // Checked after the chapter has returned: the last box, 17,19 to 64,24, leaves its interior as
    // the active window, one cell in on each side, and its bright white on blue as the current
    // attribute.
    EXPECT_EQ(screen().active_window(), (Rect{18, 20, 63, 23}));
    EXPECT_EQ(screen().attr(), 0x1F);
}

TEST_F(DesktopTour, ScreensUnderTheBoxes) {
    play(false, play_desktop_tour);

    // The boxes stand over the lower parts of both panes; the rest of the selector shows.
    const Frame& selector = hold(host, 1);
    // These boxes have their top edge on row 18, so rows 1 to 17 must match the bare selector in
    // full.
    for (int k = 2; k <= 6; ++k)
        for (int y = 1; y <= 17; ++y)
            EXPECT_EQ(test::text(hold(host, k), y), test::text(selector, y)) << "hold " << k << " row " << y;
    // Columns 1 to 16 end just left of the box's edge at 17, and columns 64 to 80 below start just
    // right of its edge at 63.
    EXPECT_EQ(test::text(hold(host, 2), 18, 1, 16), "│  ■View Schedul");
    EXPECT_EQ(test::text(hold(host, 2), 23, 64, 80), "────────────────┘");

    // Step 7: the bar on the first program, the last box still over the panes.
    const Frame& on_start = hold(host, 7);
    EXPECT_EQ(lit_bars(on_start.cells), (Bars{{13, false}}));
    EXPECT_EQ(test::text(on_start, 19), test::text(hold(host, 6), 19));
    EXPECT_EQ(on_start.cursor_x, 34);
    EXPECT_EQ(on_start.cursor_y, 13);

    const Frame& prompt = hold(host, 8);
    // The prompt is five characters wide, so the cursor waits in column 6.
    EXPECT_EQ(test::text(prompt, 2, 1, 6), "[C:\\] ");
    EXPECT_EQ(prompt.cursor_x, 6);
    EXPECT_EQ(prompt.cursor_y, 2);

    // The listing clears the box away before it prints.
    const Frame& listing = hold(host, 10);
    EXPECT_EQ(test::text(listing, 2, 1, 9), "[C:\\]dir ");
    EXPECT_EQ(test::text(listing, 22), "      11 File(s)  16515072 bytes free" + std::string(43, ' '));
    EXPECT_EQ(test::text(listing, 23), std::string(80, ' '));
    EXPECT_EQ(test::text(listing, 24), "[C:\\]" + std::string(75, ' '));
    // Text alone would not show a blanked cell that kept a box's colours, so the attributes are
    // checked over the full width as well.
    for (int y = 2; y <= 25; ++y) EXPECT_EQ(test::attrs(listing, y), attr_run(0x0F, 80)) << y;
    EXPECT_EQ(listing.cursor_x, 6);
    EXPECT_EQ(listing.cursor_y, 24);

    // The next box covers only its own rectangle of the listing.
    const Frame& switching = hold(host, 11);
    for (int y = 1; y <= 18; ++y) EXPECT_EQ(test::text(switching, y), test::text(listing, y)) << y;
    for (int y = 19; y <= 25; ++y) {
        // From the box's top row down, only the columns on either side of it, 1 to 16 and 64 to
        // 80, can be compared with the listing.
        EXPECT_EQ(test::text(switching, y, 1, 16), test::text(listing, y, 1, 16)) << y;
        EXPECT_EQ(test::text(switching, y, 64, 80), test::text(listing, y, 64, 80)) << y;
    }
    EXPECT_EQ(test::text(switching, 22, 1, 16), "      11 File(s)");

    const Frame& box = hold(host, 12);
    EXPECT_EQ(test::text(box, 1, 1, 6), "  DOS ");
    EXPECT_EQ(test::text(box, 2), "C:\\>" + std::string(76, ' '));
    EXPECT_EQ(box.cursor_x, 5);
    EXPECT_EQ(box.cursor_y, 2);
}

TEST_F(DesktopTour, PassPlaysSlidesThenThisChapterAndEndsWithTheTasksChapters) {
    host.log_holds_only = true;
    const std::vector<std::string_view> args{"-m"};
    // The lambda returns nothing, so the 0 is play's own result and not one from run_demo.
    EXPECT_EQ(play(false, [&] { run_demo(args); }), 0);
    const int n = host.hold_count();
    // Stops the test early, because the lookups below count from both ends. At the minimum of 37
    // holds, n - 9 is 28, the first hold after this chapter's last one, 13 + 14 = 27; a longer
    // pass puts other chapters between them.
    ASSERT_GE(n, 13 + 14 + 5 + 4 + 1);

    // Chapter a follows the thirteen holds of the slides.
    EXPECT_EQ(test::text(hold(host, 13), 7, 29, 48), "Kestrovanne features");
    EXPECT_EQ(test::text(hold(host, 14), 3, 32, 47), "Program Selector");
    // The same line as row 21 of hold 14 in the box table, here with the blank that pads it to
    // column 62.
    EXPECT_EQ(test::text(hold(host, 27), 21, 18, 62), "  Return to the program selector at any time ");
    // Chapters f and g are the nine holds before the closing screen's.
    EXPECT_EQ(test::text(hold(host, n - 9), 3, 32, 47), "Program Selector");
    EXPECT_EQ(test::text(hold(host, n - 8), 19, 14, 30), "  Kestrovanne all");
    EXPECT_EQ(test::text(hold(host, n - 4), 19, 15, 35), "  When a server is in");
    EXPECT_EQ(test::text(hold(host, n - 1), 3, 32, 47), "Program Selector");
    EXPECT_EQ(test::text(hold(host, n), 9, 15, 50), "This completes the Kestrovanne demo.");
}

}  // namespace

}  // namespace kav
