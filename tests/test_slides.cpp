// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The feature slides, the closing screen and a whole pass of what the storyboard has.
#include <string>
#include <vector>

#include "driver/demo.hpp"
#include "scenes/slides/slides.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::HeadlessTest;
using kav::test::hold;

// Order matters: the tests take entry k - 1 as the bullet of hold k, so moving or adding one
// shifts each expected hold and row after it.
constexpr const char* bullets[] = {
    "Open Architecture",
    "Built on Industry Standards",
    "Platform for Distributed Applications",
    "Supports DOS and Avix Workstations",
    "Multi-Vendor Connectivity",
    "Powerful Minicomputer-Like Functionality",
    "Supports 80286 and 80386 based Servers",
    "Sophisticated Network Administration",
    "Advanced Security and Auditing Capabilities",
    "Flexible Shared Resource Support",
    "Comprehensive Print Spooling and Printer Management",
};

// The slide box's interior: rows 7-20, columns 7-72.
constexpr int interior_width = 66;

// Counts rows inside the box from 1: row 1 is screen row 7 and row 14 is screen row 20.
std::string interior(const Frame& f, int row) { return test::text(f, row + 6, 7, 72); }

class Slides : public HeadlessTest {
protected:
    // A failed ASSERT returns from this helper only; the calling test still runs on to its own
    // checks.
    void play_opening() {
        ASSERT_EQ(play(false, [] { show_opening_slides(); }), std::nullopt);
    }
};

// Holds 1 to 11 each show one bullet, hold 12 the title alone, and hold 13 the whole list.
TEST_F(Slides, BuildUpShowsOneBulletAtATimeEachOneRowLower) {
    host.space_when_idle = true;
    play_opening();
    ASSERT_EQ(host.hold_count(), 13);
    for (int k = 1; k <= 11; ++k) {
        const Frame& f = hold(host, k);
        EXPECT_EQ(interior(f, 1), test::padded("                      Kestrovanne features", interior_width)) << k;
        for (int row = 2; row <= 14; ++row) {
            // Hold k puts its bullet in interior row k + 2: the first in row 3, the eleventh in
            // row 13. All other rows below the title must be blank, so the previous bullet has to
            // be gone.
            const std::string expected = row == k + 2 ? "      * " + std::string(bullets[k - 1]) : "";
            EXPECT_EQ(interior(f, row), test::padded(expected, interior_width)) << "hold " << k << " row " << row;
        }
        // Screen row k + 8 is interior row k + 2; the eight cells are the indent, the asterisk and
        // the blank after it.
        EXPECT_EQ(test::attrs(f, k + 8, 7, 14), test::attr_run(0x1F, 8)) << k;
    }
    // The blank interval: the title alone, the cursor just right of it.
    const Frame& alone = hold(host, 12);
    for (int row = 2; row <= 14; ++row) EXPECT_EQ(interior(alone, row), test::padded("", interior_width)) << row;
    // The title line is 22 blanks and 20 characters, so from column 7 it ends in column 48.
    EXPECT_EQ(alone.cursor_x, 49);
    EXPECT_EQ(alone.cursor_y, 7);

    const Frame& all = hold(host, 13);
    for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(interior(all, k + 2), test::padded("      * " + std::string(bullets[k - 1]), interior_width)) << k;
    EXPECT_EQ(interior(all, 14), test::padded("", interior_width));
}

TEST_F(Slides, BoxHasItsShadowAndEndsWithTheScreenAsFound) {
    host.space_when_idle = true;
    play_opening();
    const Frame& f = hold(host, 1);
    EXPECT_EQ(test::text(f, 6, 6, 9), "┌───");
    EXPECT_EQ(test::text(f, 21, 73, 73), "┘");
    EXPECT_EQ(test::attrs(f, 6, 74, 75), "7777");  // the shadow starts a row down
    EXPECT_EQ(test::attrs(f, 7, 74, 75), "0707");
    // Two hex digits per cell: column 7 is still background and the shadow begins in column 8, two
    // right of the box's left edge at 6.
    EXPECT_EQ(test::attrs(f, 22, 7, 8), "7707");
    EXPECT_EQ(test::attrs(f, 22, 75, 76), "0777");
    // Plain light grey again, as the opening found it.
    for (int y = 1; y <= 25; ++y) ASSERT_EQ(attrs(y), test::attr_run(0x77, 80)) << y;
    // The cells are put back, but the window and the attribute stay as the slides set them.
    EXPECT_EQ(screen().active_window(), (Rect{7, 7, 72, 20}));
    EXPECT_EQ(screen().attr(), 0x1F);
}

TEST_F(Slides, RollingSlidesTakeThirtyNineSecondsOverTheClosingScreen) {
    const auto status = play(true, [] {
        show_closing_screen();
        // A copy, so that the slides drawn next cannot change what the final comparison uses.
        const CellGrid closing = console_screen().cells();
        show_repeat_slides();
        EXPECT_EQ(console_screen().cells(), closing);
    });
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(host.hold_count(), 1 + 13);
    EXPECT_EQ(host.hold_seconds_total(), 8 + 39);
    // The clock shows the holds and nothing more: 47 seconds, with no pause in between.
    EXPECT_EQ(host.time(), (8 + 39) * 1000);
}

TEST_F(Slides, ClosingScreen) {
    host.space_when_idle = true;
    ASSERT_EQ(play(false, [] { show_closing_screen(); }), std::nullopt);
    ASSERT_EQ(host.hold_count(), 1);
    const Frame& f = hold(host, 1);
    EXPECT_EQ(f.reason.value, 8);
    // Keep the rows ascending, as the loop below walks the list once.
    const struct {
        int row;
        std::string text;
    } lines[] = {
        {3, "        This completes the Kestrovanne demo."},
        {6, "        We hope it has been helpful in introducing the"},
        {7, "        features and menus of Kestrovanne to you."},
        {10, "        For more information please contact your"},
        {11, "        Kestrovanne reseller."},
    };
    int next = 0;
    for (int row = 1; row <= 14; ++row) {
        // The bound is tested first, so after the fifth line the list is no longer read. Row 3
        // takes the first entry; rows 4 and 5 must then be blank until row 6 takes the second.
        const bool has_text = next < 5 && lines[next].row == row;
        EXPECT_EQ(interior(f, row), test::padded(has_text ? lines[next++].text : "", interior_width)) << row;
    }
    EXPECT_EQ(test::attrs(f, 9, 15, 16), "1f1f");
    // The last line is 8 blanks and 21 characters, which leaves the cursor 29 columns right of
    // column 7.
    EXPECT_EQ(f.cursor_x, 7 + 29);
    EXPECT_EQ(f.cursor_y, 6 + 11);
    EXPECT_EQ(test::attrs(f, 1, 1, 80), test::attr_run(0x77, 80));
}

TEST_F(Slides, ManualRunEndsAfterTheClosingScreenWhiteOnBlack) {
    host.space_when_idle = true;
    const std::vector<std::string_view> args{"-m"};
    // Stays -1 unless the exit exception arrives, so a run that merely returns fails the check for
    // 0.
    int status = -1;
    try {
        run_demo(args);
    } catch (const HeadlessExit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(host.frames().back().reason.kind, PresentKind::exit);
    for (int y = 1; y <= 25; ++y) ASSERT_EQ(attrs(y), test::attr_run(0x0F, 80)) << y;
    EXPECT_EQ(text(1), std::string(80, ' '));
    EXPECT_EQ(screen().cursor_x(), 1);
    EXPECT_EQ(screen().cursor_y(), 3);
    EXPECT_EQ(host.stdout_output(), "");
}

}  // namespace

}  // namespace kav
