// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/slides/slides.hpp"

#include <string>
#include <string_view>

#include "console/colours.hpp"
#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/look.hpp"
#include "kit/text.hpp"

namespace kav {

namespace {

// A narration box's white on blue caption frame, with its shadow.
constexpr Dialog slide_box{
    .box = {6, 6, 73, 21}, .frame = FrameKind::caption, .bg = look::narration_bg, .fg = look::narration_fg};

// Everything the slides draw on, put back after them.
constexpr Rect whole_screen{1, 1, 80, 25};

// The leading blanks belong to the string, so its size plus one is the column just past the
// visible title, where play_feature_slides parks the cursor.
constexpr std::string_view title = "                      Kestrovanne features";

// Eleven bullets take rows 3 to 13 of the box's 14 interior rows, so there is room for one more.
constexpr std::string_view bullets[] = {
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

constexpr std::string_view closing_text =
    "\n\n"
    "        This completes the Kestrovanne demo.\n\n\n"
    "        We hope it has been helpful in introducing the\n"
    "        features and menus of Kestrovanne to you.\n\n\n"
    "        For more information please contact your\n"
    "        Kestrovanne reseller.";

// Printing and blanking both take the line from here, so the blanks match its length: "Open
// Architecture" is 17 characters plus a lead of 8, so 25 cells.
std::string bullet_line(std::size_t k) { return "      * " + std::string(bullets[k]); }

// Interior row of bullet k (0-based): one row under the title, then a blank.
int bullet_row(std::size_t k) { return static_cast<int>(k) + 3; }

void draw_slide_box() { draw_dialog_box(slide_box); }

void white() {
    console_bright();
    console_set_fg(look::slide_fg);
}

// The line feed matters: it leaves the cursor on row 2, so the "\n" printed before a bullet puts
// the first one on row 3.
void print_title() {
    console_goto(1, 1);
    white();
    console_print("%s\n", title);
}

// Overwrites a bullet's row with blanks in light grey, then back to white.
void blank_bullet(std::size_t k) {
    console_dim();
    console_set_fg(look::slide_blanked_fg);
    console_goto(1, bullet_row(k));
    console_print("%s", run(' ', static_cast<int>(bullet_line(k).size())));
    white();
}

}  // namespace

void play_feature_slides() {
    Snapshot before{};
    save_rect(whole_screen, before);

    draw_slide_box();
    console_bright();
    console_clear();

    for (std::size_t k = 0; k < std::size(bullets); ++k) {
        print_title();
        // Blanking leaves the cursor on the old bullet's row, so the next "\n" drops to the new
        // one's: from row 3 to row 4 on the second pass. The first pass has nothing to blank, and
        // its unsigned index less one would wrap.
        if (k > 0) blank_bullet(k - 1);
        console_print("\n%s", bullet_line(k));
        hold_screen(3);
    }

    print_title();
    blank_bullet(std::size(bullets) - 1);
    console_goto(static_cast<int>(title.size()) + 1, 1);
    hold_screen(1);

    // Printing the title again brings the cursor back to row 2, so the full list starts on row 3.
    print_title();
    for (std::size_t k = 0; k < std::size(bullets); ++k) console_print("\n%s", bullet_line(k));
    hold_screen(5);

    restore_rect(whole_screen, before);
}

// Takes no snapshot: the closing box is still on screen when this returns.
void draw_closing_text() {
    draw_slide_box();
    console_bright();
    console_goto(1, 1);
    console_print("%s", closing_text);
    hold_screen(8);
}

}  // namespace kav
