// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The benches' terminal model: two ways of drawing the same cells give the
// same screen, anything a viewer would see differently does not, and the
// answers are a terminal's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_model.hpp"

namespace kav::bench {

namespace {

// Every call starts from a blank model without callbacks, so nothing carries over from one byte
// string to the next.
ScreenModel shown(const std::string& bytes) {
    ScreenModel m;
    m.feed(bytes);
    return m;
}

TEST(ScreenModel, SameCellsHoweverDrawn) {
    struct Case {
        const char* what;
        std::string a;
        std::string b;
    };
    const std::string red_on_blue = "\x1b[0;38;5;1;48;5;4m";
    // Only cells are compared, so a pair may leave the cursor in different places: erasing a line
    // stays in column 1, while 80 blanks end at column 80 with a wrap pending. In the second pair
    // the blank is drawn blinking in colour 2, which must vanish for it to equal the erased cell.
    const Case cases[] = {
        {"a repeat", "\x1b[3;5H" + red_on_blue + "x\x1b[4b", "\x1b[3;5H" + red_on_blue + "xxxxx"},
        {"an erase of characters", "\x1b[H\x1b[48;5;4mab\x1b[Hx\x1b[X",
         "\x1b[H\x1b[48;5;4mab\x1b[Hx\x1b[5;38;5;2m \x1b[0m"},
        {"an erase to the line's end", "\x1b[2;1H\x1b[48;5;19m\x1b[K", "\x1b[2;1H\x1b[48;5;19m" + std::string(80, ' ')},
        {"the 16 colours in either form", "\x1b[31;44mA", "\x1b[38;5;1;48;5;4mA"},
        {"cursor moves", "\x1b[5;10Hz", "\x1b[5H\x1b[9Cz"},
        {"a line feed through the pty", "ab\r\ncd", "\x1b[1;1Hab\x1b[2;1Hcd"},
        {"UTF-8 against line drawing", "\xe2\x94\x80\xe2\x94\x82", "\x1b(0qx\x1b(B"},
        {"the last column's pending wrap", "\x1b[1;80HAB", "\x1b[1;80HA\x1b[2;1HB"},
        {"what no cell shows", "q\x1b]0;title\x07\x1b[?2026h\x1b[?25l\x1bP+q524742\x1b\\", "q"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenModel::first_difference(shown(c.a), shown(c.b)), "") << c.what;
}

TEST(ScreenModel, WhatAViewerSeesDifferently) {
    struct Case {
        const char* what;
        std::string a;
        std::string b;
        const char* where;
    };
    // Each pair differs in a single property or place, and where names the first cell that shows
    // it. For the shifted A that is column 2, where one screen has the letter and the other a
    // blank.
    const Case cases[] = {
        {"a glyph", "\x1b[7;12HKestrovanne", "\x1b[7;12HKestrovxnne", "row 7 column 19"},
        {"a colour", "\x1b[38;5;231mA", "\x1b[38;5;230mA", "row 1 column 1"},
        {"blink", "\x1b[5mA", "A", "row 1 column 1"},
        {"a background under a blank", "\x1b[48;5;4m ", " ", "row 1 column 1"},
        {"a place", "\x1b[2;2HA", "\x1b[2;3HA", "row 2 column 2"},
    };
    for (const Case& c : cases) {
        const ScreenModel a = shown(c.a);
        const ScreenModel b = shown(c.b);
        EXPECT_NE(a.digest(), b.digest()) << c.what;
        // rfind from position 0 matches only at the start, so the place is checked and the cell
        // descriptions after it are left open.
        EXPECT_EQ(ScreenModel::first_difference(a, b).rfind(c.where, 0), 0u)
            << c.what << ": " << ScreenModel::first_difference(a, b);
    }
}

TEST(ScreenModel, AnswersWithItsOwnCursorWheneverAsked) {
    std::vector<std::string> replies;
    ScreenModel m([&](std::string_view r) { replies.emplace_back(r); });
    // The glyph is three bytes but one column wide, so the cursor is reported in column 2.
    m.feed("\r\xe2\x96\x92\x1b[6n");  // the start-up probe's glyph
    // Five letters from column 40 leave the cursor in column 45. The device attributes query
    // follows in the same feed, and its answer must come second.
    m.feed("\x1b[10;40Hframe\x1b[6n\x1b[c");
    EXPECT_EQ(replies, (std::vector<std::string>{"\x1b[1;2R", "\x1b[10;45R", "\x1b[?1;2c"}));
}

}  // namespace

}  // namespace kav::bench
