// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Outside text in our messages: nothing of it reaches the terminal as a
// control, and a huge value is cut.
#include "console/shown_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kav {

namespace {

TEST(ShownText, ControlsAndBrokenBytesAreEscapedTheRestKept) {
    struct Case {
        std::string value;
        std::string shown;
    };
    // clang-format off
    const Case cases[] = {
        {"xterm-256color", "xterm-256color"},
        {"", ""},
        {"/tmp/it's here/v.gif", "/tmp/it's here/v.gif"},
        {"xt\x1b]0;pwn\a\x1b[2J", "xt\\x1b]0;pwn\\x07\\x1b[2J"},
        {"a\nb\tc\rd\x7f", "a\\x0ab\\x09c\\x0dd\\x7f"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"back\\slash", "back\\\\slash"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},         // C1 CSI as UTF-8
        {"\x9b" "2J", "\\x9b2J"},                  // C1 CSI as a lone byte
        {"caf\xc3\xa9 \xe2\x94\x82 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x94\x82 \xf0\x9f\x98\x80"},
        {"\xc0\xaf", "\\xc0\\xaf"},               // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},       // a surrogate
        {"cut \xe2\x94", "cut \\xe2\\x94"},        // a character cut short
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(shown_text(c.value), c.shown) << c.shown;
}

TEST(ShownText, LongValuesAreCutAtTheLimitInWholeCharacters) {
    EXPECT_EQ(shown_text(std::string(100'000, 'x')), std::string(shown_text_limit, 'x') + "…");
    EXPECT_EQ(shown_text(std::string(shown_text_limit, 'x')), std::string(shown_text_limit, 'x'));
    EXPECT_EQ(shown_text("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9…");
    // An escape counts as one character and is never split.
    EXPECT_EQ(shown_text("\x1b\x1b\x1b", 2), "\\x1b\\x1b…");
}

TEST(ShownText, Utf8PrefixEndsAtTheFirstBadByte) {
    EXPECT_EQ(valid_utf8_prefix("plain"), 5U);
    EXPECT_EQ(valid_utf8_prefix("caf\xc3\xa9"), 5U);
    EXPECT_EQ(valid_utf8_prefix(std::string("ab\xff") + "cd"), 2U);
    EXPECT_EQ(valid_utf8_prefix("caf\xc3"), 3U);
    EXPECT_EQ(valid_utf8_prefix("\xe0\x80\x80"), 0U);
}

}  // namespace

}  // namespace kav
