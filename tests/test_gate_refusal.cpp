// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Why kavgate refused the terminal, as kavdemo shows it under the adapter
// message: one line a failed test, what helps, and the descriptor it goes to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gate/adapter.hpp"
#include "gate/refusal.hpp"

namespace kav {

namespace {

using Lines = std::vector<std::string>;

TEST(GateRefusal, EachFailedTestSaysWhatWasFoundWhatIsNeededAndWhatHelps) {
    struct Case {
        const char* term;
        const char* colorterm;
        std::optional<int> colours;
        bool has_entry;
        int cols;
        int rows;
        const char* suggestion;
        Lines lines;
    };
    const std::string size_needed = "; the demo needs 80 × 25 — enlarge it and run kavdemo again";
    const Case cases[] = {
        // Terminals that pass say nothing.
        {"xterm-256color", "", 256, true, 80, 25, "", {}},
        {"xterm-kitty", "truecolor", std::nullopt, false, 120, 40, "", {}},  // COLORTERM stands in for the entry
        {"xterm", "", 8, true, 0, 0, "", {}},                                // size unknown: taken to fit
        // The size: both sizes, whichever side is short.
        {"xterm-256color", "", 256, true, 80, 24, "", {"this window is 80 × 24" + size_needed}},
        {"xterm-256color", "", 256, true, 79, 25, "", {"this window is 79 × 25" + size_needed}},
        {"xterm-256color", "", 256, true, 40, 12, "", {"this window is 40 × 12" + size_needed}},
        // The colours of the entry.
        {"vt100",
         "",
         std::nullopt,
         true,
         80,
         25,
         "xterm-256color",
         {"the terminfo entry for TERM=vt100 has no colours; the demo needs 8 — try TERM=xterm-256color kavdemo"}},
        {"ansi-mono",
         "",
         2,
         true,
         80,
         25,
         "",
         {"the terminfo entry for TERM=ansi-mono has 2 colours; the demo needs 8 — run kavdemo in a colour terminal"}},
        // No entry at all.
        {"xterm-kitty",
         "",
         std::nullopt,
         false,
         80,
         25,
         "xterm-256color",
         {"no terminfo entry for TERM=xterm-kitty here; the demo needs one with colours — try TERM=xterm-256color "
          "kavdemo"}},
        {"foot",
         "",
         std::nullopt,
         false,
         80,
         25,
         "",
         {"no terminfo entry for TERM=foot here; the demo needs one with colours — install one (on Debian: "
          "ncurses-term) and run kavdemo again"}},
        // TERM itself; COLORTERM does not make up for it.
        {"",
         "truecolor",
         std::nullopt,
         false,
         80,
         25,
         "xterm-256color",
         {"TERM is not set; the demo needs the name of a colour terminal there — try TERM=xterm-256color kavdemo"}},
        {"dumb",
         "",
         std::nullopt,
         true,
         80,
         25,
         "",
         {"TERM is dumb; the demo needs the name of a colour terminal there — set TERM to the terminal's name and "
          "run kavdemo again"}},
        // Two tests failed: two lines, in the order of the check.
        {"xterm-kitty",
         "",
         std::nullopt,
         false,
         80,
         24,
         "xterm-256color",
         {"no terminfo entry for TERM=xterm-kitty here; the demo needs one with colours — try TERM=xterm-256color "
          "kavdemo",
          "this window is 80 × 24" + size_needed}},
    };
    for (const Case& c : cases) {
        const DisplayFacts facts{{.term = c.term, .colorterm = c.colorterm}, {.colours = c.colours}, {c.cols, c.rows}};
        const Lines lines = refusal_reasons(facts, c.has_entry, c.suggestion);
        EXPECT_EQ(lines, c.lines) << "TERM=" << c.term << " " << c.cols << "x" << c.rows;
        // A reason exactly when the check fails.
        EXPECT_EQ(lines.empty(), adapter_passes(adapter_code_for(facts))) << "TERM=" << c.term;
    }
}

TEST(GateRefusal, SuggestsTheFamilysOwnColourEntryFirst) {
    const std::map<std::string, int, std::less<>> entries = {
        {"xterm-256color", 256}, {"xterm", 8}, {"screen", 8}, {"screen-256color", 256}, {"vt100-mono", 2},
    };
    const auto colours_of = [&](std::string_view name) -> std::optional<int> {
        const auto it = entries.find(name);
        return it == entries.end() ? std::nullopt : std::optional<int>(it->second);
    };
    const auto without = [&](std::string_view gone) {
        return [&, gone](std::string_view name) { return name == gone ? std::nullopt : colours_of(name); };
    };
    EXPECT_EQ(suggested_term("xterm-kitty", colours_of), "xterm-256color");
    EXPECT_EQ(suggested_term("screen.xterm-256color", colours_of), "xterm-256color");
    EXPECT_EQ(suggested_term("screen-bce", colours_of), "screen-256color");
    EXPECT_EQ(suggested_term("xterm-kitty", without("xterm-256color")), "xterm");
    // Never the name that failed, never an entry without enough colours.
    EXPECT_EQ(suggested_term("xterm-256color", colours_of), "xterm");
    EXPECT_EQ(suggested_term("vt100",
                             [](std::string_view name) -> std::optional<int> {
                                 return name == "vt100-256color" ? std::optional<int>(2) : std::nullopt;
                             }),
              "");
}

TEST(GateRefusal, ReasonsGoOnlyToAnOpenDescriptor) {
    std::array<int, 2> p{};
    ASSERT_EQ(::pipe(p.data()), 0);
    const Lines reasons = {"first", "second"};
    std::array<int, 2> closed{};
    ASSERT_EQ(::pipe(closed.data()), 0);
    ::close(closed[0]);
    ::close(closed[1]);
    for (const std::string& bad : Lines{"", "x", "3x", " 3", "-1", "99999999999", std::to_string(closed[1])})
        EXPECT_FALSE(hand_over_reasons(bad, reasons)) << "'" << bad << "'";

    ASSERT_TRUE(hand_over_reasons(std::to_string(p[1]), reasons));
    ::close(p[1]);
    std::string got(64, '\0');
    const ssize_t n = ::read(p[0], got.data(), got.size());
    ::close(p[0]);
    ASSERT_GE(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(got, "first\nsecond\n");  // nothing of the bad ones either
}

// TERM comes from the client over ssh: a hostile one must not reach the
// terminal that reads the reason, and a huge one must not bury it.
TEST(GateRefusal, TermIsShownEscapedAndCut) {
    const std::string hostile = "xt\x1b]0;pwn\a\x1b[2J";
    for (const bool has_entry : {false, true}) {
        const DisplayFacts facts{{.term = hostile}, {}, {80, 25}};
        const Lines lines = refusal_reasons(facts, has_entry, "");
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines[0].find("TERM=xt\\x1b]0;pwn\\x07\\x1b[2J"), std::string::npos) << lines[0];
        EXPECT_EQ(std::count_if(lines[0].begin(), lines[0].end(), [](char c) { return c >= 0 && c < 0x20; }), 0);
    }
    const DisplayFacts huge{{.term = std::string(100'000, 'x')}, {}, {80, 25}};
    const Lines lines = refusal_reasons(huge, false, "");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_LT(lines[0].size(), 400U);
    EXPECT_NE(lines[0].find("xxx…"), std::string::npos) << lines[0];
}

}  // namespace

}  // namespace kav
