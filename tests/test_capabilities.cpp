// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The capabilities record: what each kind of terminal gets from its
// environment, terminfo entry and width answers; the locale's character set;
// the width probe's parsing; the terminfo reader's extended capabilities and
// its erase and repeat capabilities.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/capabilities.hpp"
#include "console/cp437.hpp"
#include "console/key_decoder.hpp"

namespace kav {

// Feeds tables of hand-made facts to decide_caps, replays terminal replies through TerminalProbe,
// and reads both hand-built and tic-compiled terminfo entries, checking the results row by row. A
// probe is driven in one order throughout: feed for each read, take_follow_up where more questions
// may be due, then finish to get back the bytes it still holds, then answers. The bytes returned
// by feed and finish are what the key decoder would see, so the tests join them and compare them
// with the typed keys. Entries built in memory exercise the reader at every cut length, and tic's
// own output checks the same reader against real files.
void PrintTo(const TerminfoFacts& f, std::ostream* os) {
    *os << "{colours " << (f.colours ? std::to_string(*f.colours) : "none") << ", direct "
        << (f.direct_colour ? "yes" : "no") << "}";
}

}  // namespace kav

namespace {

using kav::ColourMode;
using kav::GlyphGroups;
using kav::TerminalCaps;
using kav::WidthAnswers;

// Makes ESC visible as \e so that a failure message does not send live escape sequences to the
// terminal showing it. Other control bytes, such as BEL and CR, pass through as they are.
// Comparisons put both sides through it, so the two strings stay comparable.
std::string printable(std::string_view bytes) {
    std::string s;
    // Both arms must be std::string for the conditional to have one type, hence the one-character
    // string.
    for (char c : bytes) s += c == '\x1b' ? std::string("\\e") : std::string(1, c);
    return s;
}

// All 16 palette entries told, ending in BEL or ST.
kav::SavedPalette told_palette(bool bel = false) {
    // Each entry gets its own number as the red part, "rgb:0/0/0" up to "rgb:15/0/0", so a saved
    // palette with entries swapped or dropped does not compare equal. The bel flag records which
    // terminator the answers used.
    kav::SavedPalette p;
    for (std::size_t n = 0; n < p.entries.size(); ++n) p.entries[n] = "rgb:" + std::to_string(n) + "/0/0";
    p.bel = bel;
    return p;
}

// Builds the expected look-alike set: the enum value of each group is its bit index, so groups({})
// is the empty set and a group named twice changes nothing.
GlyphGroups groups(std::initializer_list<kav::GlyphGroup> gs) {
    GlyphGroups g;
    for (auto x : gs) g.set(static_cast<std::size_t>(x));
    return g;
}

// Each row calls decide_caps once with width answers as its sole probe answers, then compares the
// five fields a row spells out. The questions about 24-bit colour and the palette are left to the
// next test.
TEST(Capabilities, EachTerminalGetsItsRecord) {
    using G = kav::GlyphGroup;
    // Typed as std::optional<int> so that it can stand both for a missing colour count and for a
    // missing width answer in the braces below.
    constexpr std::optional<int> none;
    // A width answer is the number of columns the cursor moved for one glyph, in the order box,
    // shade, arrow, symbol. One column is what the program wants from each group.
    const WidthAnswers narrow = {1, 1, 1, 1};
    const WidthAnswers all_wide = {2, 2, 2, 2};
    // Rows are filled by position, so the order of the members in EnvFacts, TerminfoFacts and
    // TerminalCaps matters here: a new member put in the middle of one of them would shift the
    // values of every row.
    struct Case {
        const char* what;
        kav::EnvFacts env;  // TERM, COLORTERM, LC_ALL, LC_CTYPE, LANG
        kav::TerminfoFacts terminfo;
        WidthAnswers widths;
        TerminalCaps caps;  // colours, {utf8, look-alikes}, linux palette, probe
    };
    // Any answer other than 1 puts its group among the look-alikes, and a missing one does not. So
    // {1, none, 2, none} gives arrow alone, and {1, 0, 1, 1} gives shade, since a glyph that moves
    // the cursor by 0 is as wrong as one that moves it by 2. The dumb and eucJP rows give 2 for
    // all four groups and still expect an empty set.
    const std::vector<Case> cases = {
        {"xterm, UTF-8, answers narrow",
         {"xterm-256color", "", "", "", "en_US.UTF-8"},
         {256, false},
         narrow,
         {ColourMode::indexed256, {true, {}}, false, true}},
        {"COLORTERM says 24-bit",
         {"xterm-256color", "truecolor", "", "", "C.UTF-8"},
         {256, false},
         {},
         {ColourMode::truecolor, {true, {}}, false, true}},
        {"24bit spelling",
         {"xterm", "24bit", "", "", "C.UTF-8"},
         {8, false},
         {},
         {ColourMode::truecolor, {true, {}}, false, true}},
        {"over ssh: no COLORTERM, the entry has RGB or Tc",
         {"xterm-direct", "", "", "", "C.UTF-8"},
         {16777216, true},
         {},
         {ColourMode::truecolor, {true, {}}, false, true}},
        {"256 colours from the entry alone",
         {"xterm-kitty", "", "", "", "C.UTF-8"},
         {256, false},
         {},
         {ColourMode::indexed256, {true, {}}, false, true}},
        {"8 colours", {"xterm", "", "", "", "C.UTF-8"}, {8, false}, {}, {ColourMode::ansi16, {true, {}}, false, true}},
        {"no entry",
         {"vt100", "", "", "", "C.UTF-8"},
         {none, false},
         {},
         {ColourMode::ansi16, {true, {}}, false, true}},
        {"Linux console: 16 colours and its palette, whatever COLORTERM says",
         {"linux", "truecolor", "", "", "C.UTF-8"},
         {8, false},
         narrow,
         {ColourMode::linux16, {true, {}}, true, true}},
        {"a Linux console variant",
         {"linux-16color", "", "", "", "en_GB.utf8"},
         {16, false},
         {},
         {ColourMode::linux16, {true, {}}, true, true}},
        {"Linux console, not UTF-8: line drawing, no probe",
         {"linux", "", "", "", "de_DE@euro"},
         {8, false},
         {},
         {ColourMode::linux16, {false, {}}, true, false}},
        {"no locale at all is the C locale",
         {"xterm-256color", "", "", "", ""},
         {256, false},
         {},
         {ColourMode::indexed256, {false, {}}, false, false}},
        {"LC_ALL before LANG",
         {"xterm", "", "C", "", "en_US.UTF-8"},
         {8, false},
         {},
         {ColourMode::ansi16, {false, {}}, false, false}},
        {"LC_CTYPE before LANG",
         {"xterm", "", "", "en_US.ISO-8859-1", "en_US.UTF-8"},
         {8, false},
         {},
         {ColourMode::ansi16, {false, {}}, false, false}},
        {"macOS over ssh: LC_CTYPE=UTF-8",
         {"xterm-256color", "", "", "UTF-8", ""},
         {256, false},
         {},
         {ColourMode::indexed256, {true, {}}, false, true}},
        {"CJK: every group wide",
         {"xterm-256color", "", "", "", "ja_JP.UTF-8"},
         {256, false},
         all_wide,
         {ColourMode::indexed256, {true, groups({G::box, G::shade, G::arrow, G::symbol})}, false, true}},
        {"only frames wide",
         {"xterm-256color", "", "", "", "zh_CN.UTF-8"},
         {256, false},
         {2, 1, 1, 1},
         {ColourMode::indexed256, {true, groups({G::box})}, false, true}},
        {"a glyph that did not move the cursor",
         {"xterm", "", "", "", "ko_KR.UTF-8"},
         {8, false},
         {1, 0, 1, 1},
         {ColourMode::ansi16, {true, groups({G::shade})}, false, true}},
        {"some answers missing: no change for those",
         {"xterm", "", "", "", "C.UTF-8"},
         {8, false},
         {1, none, 2, none},
         {ColourMode::ansi16, {true, groups({G::arrow})}, false, true}},
        {"dumb: nothing asked, answers ignored",
         {"dumb", "", "", "", "C.UTF-8"},
         {none, false},
         all_wide,
         {ColourMode::ansi16, {true, {}}, false, false}},
        {"TERM unset", {"", "", "", "", "C.UTF-8"}, {none, false}, {}, {ColourMode::ansi16, {true, {}}, false, false}},
        {"not UTF-8: widths do not matter",
         {"xterm", "", "", "", "ja_JP.eucJP"},
         {8, false},
         all_wide,
         {ColourMode::ansi16, {false, {}}, false, false}},
    };
    // The fields are compared one at a time and not as whole records, because decide_caps also
    // fills in fields that the rows do not state.
    for (const Case& c : cases) {
        kav::ProbeAnswers answers;
        // The other answers stay empty, as from a terminal that was silent about them.
        answers.widths = c.widths;
        const TerminalCaps got = kav::decide_caps(c.env, c.terminfo, answers);
        EXPECT_EQ(got.colours, c.caps.colours) << c.what;
        EXPECT_EQ(got.glyphs.utf8, c.caps.glyphs.utf8) << c.what;
        EXPECT_EQ(got.glyphs.lookalikes, c.caps.glyphs.lookalikes) << c.what;
        EXPECT_EQ(got.linux_palette, c.caps.linux_palette) << c.what;
        EXPECT_EQ(got.probe_widths, c.caps.probe_widths) << c.what;
    }
}

// What the probe asks each terminal, and what its answers about UTF-8,
// 24-bit colour and the palette make of the record. A terminal that does
// not answer keeps the record it would have had without asking.
TEST(Capabilities, ProbeAnswersDecideColoursPaletteAndUtf8) {
    // The default ProbeAnswers stands for a terminal that answered nothing.
    kav::ProbeAnswers none;
    kav::ProbeAnswers direct;
    // True once the terminal has confirmed 24-bit colour; there is no separate state for a
    // refusal, so a refusal and silence lead to the same record.
    direct.direct_colour = true;
    kav::ProbeAnswers palette;
    palette.palette = told_palette();
    kav::ProbeAnswers both = direct;
    both.palette = told_palette();
    // The UTF-8 question shows one glyph of two bytes. A cursor that moved 1 column means the
    // bytes were decoded together; 2 means each byte was drawn by itself. The widths are optional
    // because they are asked for after the UTF-8 answer.
    auto advance = [](int columns, WidthAnswers widths = {}) {
        kav::ProbeAnswers a;
        a.utf8_advance = columns;
        a.widths = widths;
        return a;
    };
    // The last four flags are the questions the record asks for, not the answers that came. The
    // UTF-8, colour and palette flags stay the same whether or not an answer came; the widths flag
    // can change, as it depends on the UTF-8 answer.
    struct Expect {
        ColourMode colours;
        bool utf8;
        bool osc_palette;
        // Asked: UTF-8, 24-bit colour, palette, widths.
        bool utf8_q, direct_q, palette_q, widths_q;
    };
    struct Case {
        const char* what;
        kav::EnvFacts env;  // TERM, COLORTERM, LC_ALL, LC_CTYPE, LANG
        kav::TerminfoFacts terminfo;
        kav::ProbeAnswers answers;
        Expect expect;
    };
    // Three environments shared by the rows: two with a UTF-8 locale, where the UTF-8 question is
    // not needed, and one with every locale variable empty, which counts as the C locale and so
    // raises it. The palette is asked for with 8 or 16 colours, but not with 256.
    const kav::EnvFacts xterm = {"xterm", "", "", "", "en_US.UTF-8"};
    const kav::EnvFacts xterm256 = {"xterm-256color", "", "", "", "en_US.UTF-8"};
    const kav::EnvFacts c_locale = {"xterm-256color", "", "", "", ""};
    // clang-format off
    const std::vector<Case> cases = {
        {"stock xterm that does not answer", xterm, {8, false}, none,
         {ColourMode::ansi16, true, false, false, true, true, true}},
        {"stock xterm confirms 24-bit colour", xterm, {8, false}, direct,
         {ColourMode::truecolor, true, false, false, true, true, true}},
        {"24-bit colour wins over the palette", xterm, {8, false}, both,
         {ColourMode::truecolor, true, false, false, true, true, true}},
        {"only the palette answered: VGA palette", xterm, {8, false}, palette,
         {ColourMode::ansi16, true, true, false, true, true, true}},
        {"16 colours in the entry", {"rxvt", "", "", "", "C.UTF-8"}, {16, false}, palette,
         {ColourMode::ansi16, true, true, false, true, true, true}},
        {"256 colours confirm 24-bit colour", xterm256, {256, false}, direct,
         {ColourMode::truecolor, true, false, false, true, false, true}},
        {"256 colours keep their cube; the palette is not asked", xterm256, {256, false}, palette,
         {ColourMode::indexed256, true, false, false, true, false, true}},
        {"COLORTERM already says 24-bit", {"xterm", "truecolor", "", "", "C.UTF-8"}, {8, false}, both,
         {ColourMode::truecolor, true, false, false, false, false, true}},
        {"the entry already says 24-bit", xterm, {256, true}, both,
         {ColourMode::truecolor, true, false, false, false, false, true}},
        {"the Linux console keeps its own palette", {"linux", "", "", "", "C.UTF-8"}, {8, false}, both,
         {ColourMode::linux16, true, false, false, false, false, true}},
        {"dumb: nothing asked, answers ignored", {"dumb", "", "", "", ""}, {}, both,
         {ColourMode::ansi16, false, false, false, false, false, false}},
        {"C locale, a UTF-8 terminal", c_locale, {256, false}, advance(1),
         {ColourMode::indexed256, true, false, true, true, false, true}},
        {"C locale, a UTF-8 terminal with wide frames", c_locale, {256, false}, advance(1, {2, 1, 1, 1}),
         {ColourMode::indexed256, true, false, true, true, false, true}},
        {"C locale, a terminal that shows each byte", c_locale, {256, false}, advance(2),
         {ColourMode::indexed256, false, false, true, true, false, false}},
        {"C locale, no answer: the locale holds", c_locale, {256, false}, none,
         {ColourMode::indexed256, false, false, true, true, false, false}},
        {"LC_ALL=C over a UTF-8 LANG, a UTF-8 terminal", {"xterm", "", "C", "", "en_US.UTF-8"}, {8, false},
         advance(1), {ColourMode::ansi16, true, false, true, true, true, true}},
        {"a UTF-8 locale is believed: the question is not asked", xterm256, {256, false}, advance(2),
         {ColourMode::indexed256, true, false, false, true, false, true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The colour choice runs from best to worst: with both answers, 24-bit colour is taken and
        // osc_palette stays false; with the palette alone, an 8-colour xterm stays ansi16 but gets
        // osc_palette; with 256 colours the palette answer changes nothing.
        const TerminalCaps got = kav::decide_caps(c.env, c.terminfo, c.answers);
        const Expect& e = c.expect;
        EXPECT_EQ(got.colours, e.colours) << c.what;
        EXPECT_EQ(got.glyphs.utf8, e.utf8) << c.what;
        EXPECT_EQ(got.osc_palette, e.osc_palette) << c.what;
        // The two ways of setting a palette exclude each other. The linux row tests this: it is
        // given a full palette answer and must still report osc_palette as false.
        EXPECT_FALSE(got.osc_palette && got.linux_palette) << c.what;
        EXPECT_EQ(got.probe_utf8, e.utf8_q) << c.what;
        EXPECT_EQ(got.probe_direct_colour, e.direct_q) << c.what;
        EXPECT_EQ(got.probe_palette, e.palette_q) << c.what;
        // For the C locale this follows the UTF-8 answer: advance(1) turns the width question on,
        // while advance(2) and silence leave it off, as widths mean nothing without UTF-8.
        EXPECT_EQ(got.probe_widths, e.widths_q) << c.what;
        // Without answers the record is the one decided without asking.
        EXPECT_EQ(kav::decide_caps(c.env, c.terminfo, none), kav::decide_caps(c.env, c.terminfo)) << c.what;
    }
    // The widths count once the terminal has shown it takes UTF-8.
    EXPECT_EQ(kav::decide_caps(c_locale, {256, false}, advance(1, {2, 1, 1, 1})).glyphs.lookalikes,
              groups({kav::GlyphGroup::box}));
}

// REP, synchronized output and the palette as the terminal showed them,
// each answer and each silence: the answer wins over the entry and the
// emulator table, and silence keeps the entry's choice, less REP after UTF-8
// and synchronized output, which only an answer (or the entry's Sync) gives.
TEST(Capabilities, ProbeAnswersDecideRepeatSyncAndPalette) {
    // The two rep values are the columns the cursor moved after one glyph and a request to repeat
    // it twice. 3 means it was repeated, 1 means the request was ignored, and a glyph two columns
    // wide gives 6. An empty value means no answer came.
    struct Answers {
        std::optional<int> rep, rep_utf8, sync;
        bool palette;
    };
    // What the record must say after the entry, the emulator table and the answers have been
    // weighed. The saved palette has no column, as it follows from osc_palette.
    struct Want {
        bool rep, rep_utf8, sync, osc_palette;
    };
    // Keeps the entry's claims and the terminal's answers apart, so that a row can set one against
    // the other, such as an entry with rep and an answer of 1.
    struct Case {
        const char* what;
        std::string term;
        std::string tmux;
        bool entry_rep;
        bool entry_sync;
        Answers answers;
        Want want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"xterm, silent: REP of one byte from the entry", "xterm", "", true, false, {{}, {}, {}, false},
         {true, false, false, false}},
        {"xterm repeats both", "xterm", "", true, false, {3, 3, {}, false}, {true, true, false, false}},
        {"tmux 3.3 as xterm-256color: one byte only", "xterm-256color", "", true, false, {3, 1, {}, false},
         {true, false, false, false}},
        {"pyte: no REP at all, whatever the entry", "xterm-256color", "", true, false, {1, 1, {}, false},
         {false, false, false, false}},
        {"REP shown where the entry has none", "vt220", "", false, false, {3, 3, {}, false}, {true, true, false, false}},
        {"a wide glyph repeated", "xterm", "", true, false, {3, 6, {}, false}, {true, true, false, false}},
        {"only the ASCII answer came", "xterm", "", true, false, {3, {}, {}, false}, {true, false, false, false}},
        {"inside tmux, silent: the table's row", "xterm-256color", "/tmp/tmux-0/default,1,0", false, false,
         {{}, {}, {}, false}, {true, false, false, false}},
        {"inside tmux, the answer wins over the row", "tmux-256color", "/tmp/tmux-0/default,1,0", false, false,
         {3, 3, {}, false}, {true, true, false, false}},
        {"mode 2026 reset", "xterm", "", true, false, {{}, {}, 2, false}, {true, false, true, false}},
        {"mode 2026 set", "xterm", "", true, false, {{}, {}, 1, false}, {true, false, true, false}},
        {"mode 2026 always set", "xterm", "", true, false, {{}, {}, 3, false}, {true, false, true, false}},
        {"mode 2026 always reset", "xterm", "", true, false, {{}, {}, 4, false}, {true, false, false, false}},
        {"mode 2026 not known", "xterm", "", true, true, {{}, {}, 0, false}, {true, false, false, false}},
        {"silent, the entry has Sync", "xterm", "", true, true, {{}, {}, {}, false}, {true, false, true, false}},
        {"the palette told", "xterm", "", true, false, {{}, {}, {}, true}, {true, false, false, true}},
        {"dumb: nothing asked, answers ignored", "dumb", "", false, false, {3, 3, 2, true},
         {false, false, false, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The locale is UTF-8 in every row, so rep_utf8 depends on its own answer and not on the
        // character set.
        kav::EnvFacts env{c.term, "", "", "", "C.UTF-8"};
        // Set by name, as the braces above fill just the five variables they list. A value here
        // means running inside tmux, whatever TERM says.
        env.tmux = c.tmux;
        kav::TerminfoFacts terminfo{8, false};
        // el is the same in each row, so that rep and sync are the entry's only differences.
        terminfo.el = true;
        terminfo.rep = c.entry_rep;
        terminfo.sync = c.entry_sync;
        kav::ProbeAnswers answers;
        answers.rep_advance = c.answers.rep;
        answers.rep_utf8_advance = c.answers.rep_utf8;
        // The mode report's value: 1, 2 and 3 turn sync on, while 0 and 4 turn it off. The row
        // with 0 also has Sync in its entry, which shows that an explicit "not known" beats the
        // entry.
        answers.sync_mode = c.answers.sync;
        // Told with BEL rather than the default ST, so that the comparison of saved_palette below
        // also notices if the terminator is lost on the way into the record.
        if (c.answers.palette) answers.palette = told_palette(true);
        const TerminalCaps got = kav::decide_caps(env, terminfo, answers);
        EXPECT_EQ(got.rep, c.want.rep) << c.what;
        EXPECT_EQ(got.rep_utf8, c.want.rep_utf8) << c.what;
        EXPECT_EQ(got.sync, c.want.sync) << c.what;
        EXPECT_EQ(got.osc_palette, c.want.osc_palette) << c.what;
        // The palette is kept exactly when it will be used. In the dumb row one was told, but the
        // record must hold an empty one, so that nothing would be written back.
        EXPECT_EQ(got.saved_palette, c.want.osc_palette ? told_palette(true) : kav::SavedPalette{}) << c.what;
    }
    // Fifteen entries told are not enough to give them all back.
    kav::ProbeAnswers fifteen;
    // Starts from a full palette and empties one entry in the middle, so a check of just the first
    // or last entry would not notice it.
    fifteen.palette = told_palette();
    fifteen.palette.entries[7].clear();
    EXPECT_FALSE(kav::decide_caps({"xterm", "", "", "", "C.UTF-8"}, {8, false}, fifteen).osc_palette);
}

// No probe answers are given here, so the record comes from the entry, with the emulator table
// filling in for tmux. rep_utf8 is expected false in every row for that reason: neither source can
// vouch for it.
TEST(Capabilities, EraseAndRepeatFromTheEntryAndTheEmulatorTable) {
    // The entry's own claims; they are ignored when entry_read is false.
    struct Facts {
        bool bce, ech, el, rep;
    };
    // One member more than Facts, since an entry has a single rep while the record tells repeating
    // an ASCII byte from repeating a UTF-8 glyph.
    struct Want {
        bool bce, ech, el, rep, rep_utf8;
    };
    // tmux is recognised in two ways, by TERM and by the TMUX variable. "tmux-256color" matches by
    // name, "screen-256color" through the variable, and "tmuxish" by neither, so it keeps just the
    // el of its entry.
    struct Case {
        const char* what;
        std::string term;
        std::string tmux;  // the TMUX variable
        Facts entry;
        bool entry_read;
        Want caps;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"xterm: everything, from its entry", "xterm-256color", "", {true, true, true, true}, true,
         {true, true, true, true, false}},
        {"each one absent is off: bce", "xterm", "", {false, true, true, true}, true,
         {false, true, true, true, false}},
        {"each one absent is off: ech", "xterm", "", {true, false, true, true}, true,
         {true, false, true, true, false}},
        {"each one absent is off: el", "xterm", "", {true, true, false, true}, true,
         {true, true, false, true, false}},
        {"each one absent is off: rep", "xterm", "", {true, true, true, false}, true,
         {true, true, true, false, false}},
        {"vt100: el only", "vt100", "", {false, false, true, false}, true, {false, false, true, false, false}},
        {"tmux's entry: the table adds bce, ech and REP of one byte", "tmux-256color", "",
         {false, false, true, false}, true, {true, true, true, true, false}},
        {"inside tmux whatever TERM says", "screen-256color", "/tmp/tmux-0/default,1,0",
         {false, false, true, false}, true, {true, true, true, true, false}},
        {"inside tmux an xterm entry's REP takes one byte only", "xterm-256color", "/tmp/tmux-0/default,1,0",
         {true, true, true, true}, true, {true, true, true, true, false}},
        {"tmux, its entry not read: nothing", "tmux-256color", "", {}, false,
         {false, false, false, false, false}},
        {"inside tmux, the entry not read: nothing", "xterm-256color", "/tmp/tmux-0/default,1,0", {}, false,
         {false, false, false, false, false}},
        {"a name that only starts like tmux", "tmuxish", "", {false, false, true, false}, true,
         {false, false, true, false, false}},
        {"no entry: nothing", "xterm-256color", "", {}, false, {false, false, false, false, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        kav::EnvFacts env{c.term, "", "", "", "C.UTF-8"};
        env.tmux = c.tmux;
        kav::TerminfoFacts terminfo;
        // An entry that was not read is left at its defaults, without even a colour count. The
        // table must add nothing then: the two tmux rows of this kind expect every capability off.
        if (c.entry_read) {
            terminfo.colours = 256;
            terminfo.bce = c.entry.bce;
            terminfo.ech = c.entry.ech;
            terminfo.el = c.entry.el;
            terminfo.rep = c.entry.rep;
        }
        // Called without the answers argument, which must give the record of a silent terminal.
        const TerminalCaps got = kav::decide_caps(env, terminfo);
        EXPECT_EQ(got.bce, c.caps.bce) << c.what;
        EXPECT_EQ(got.ech, c.caps.ech) << c.what;
        EXPECT_EQ(got.el, c.caps.el) << c.what;
        EXPECT_EQ(got.rep, c.caps.rep) << c.what;
        EXPECT_EQ(got.rep_utf8, c.caps.rep_utf8) << c.what;
        // Never through the last column, whatever the terminal.
        EXPECT_FALSE(got.erase_to_edge) << c.what;
    }
}

// The first variable that is not empty decides alone, in the order LC_ALL, LC_CTYPE, LANG. So
// LC_ALL=POSIX hides two UTF-8 values behind it, and LC_ALL=C.UTF-8 hides two plain C ones.
TEST(Capabilities, LocaleCharsetSpellings) {
    struct Case {
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        bool utf8;
    };
    // The character set is what stands after the dot and before any @ modifier, with letter case
    // and the hyphen ignored: "sr_RS.utf-8@latin" counts. A bare "utf8" counts as a whole value,
    // but "utf" does not, and a language without a character set, such as en_US, is not taken for
    // UTF-8.
    const Case cases[] = {
        {"", "", "en_US.UTF-8", true},
        {"", "", "en_US.utf8", true},
        {"", "", "C.UTF-8", true},
        {"", "", "de_DE.UTF-8@euro", true},
        {"", "", "sr_RS.utf-8@latin", true},
        {"", "utf8", "", true},
        {"", "", "C", false},
        {"", "", "POSIX", false},
        {"", "", "en_US", false},
        {"", "", "en_US.ISO-8859-1", false},
        {"", "", "ja_JP.eucJP", false},
        {"", "", "utf", false},
        {"", "", "", false},
        {"POSIX", "C.UTF-8", "C.UTF-8", false},
        {"C.UTF-8", "C", "C", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kav::locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
            << "LC_ALL=" << c.lc_all << " LC_CTYPE=" << c.lc_ctype << " LANG=" << c.lang;
}

// Each query follows a carriage return and one glyph, and that glyph is of
// the group whose answer comes in that place.
TEST(WidthProbe, QueriesOneGlyphOfEachGroupInOrder) {
    const std::string q = kav::width_probe_query();
    // Start of the query being checked. The loop moves it past one whole query at a time, so gaps
    // or stray bytes between queries show up as a missing carriage return.
    std::size_t at = 0;
    for (std::size_t k = 0; k < kav::glyph_group_count; ++k) {
        // Each glyph must start in column 1, as the answer is worked out from the column reported
        // after it. Without the carriage return the widths of earlier glyphs would add up.
        ASSERT_EQ(q.substr(at, 1), "\r") << printable(q);
        const std::size_t end = q.find("\x1b[6n", at);
        // Must stop the test: with npos the arithmetic below would give a meaningless glyph and
        // position.
        ASSERT_NE(end, std::string::npos) << printable(q);
        // All bytes between the carriage return and the position query, so a UTF-8 glyph of
        // several bytes is compared whole.
        const std::string glyph = q.substr(at + 1, end - at - 1);
        bool found = false;
        // Looks the glyph up backwards through all 256 codes. Should more than one code give the
        // same glyph, each of them has to belong to group k.
        for (int code = 0; code < 256; ++code)
            if (kav::cp437_to_utf8(static_cast<std::uint8_t>(code)) == glyph) {
                EXPECT_EQ(static_cast<std::size_t>(kav::glyph_group(static_cast<std::uint8_t>(code))), k);
                found = true;
            }
        // Without this, a glyph that no code produces would skip the group check and pass
        // unnoticed.
        EXPECT_TRUE(found) << "group " << k << ": " << glyph;
        // The position query ESC [ 6 n is 4 bytes long.
        at = end + 4;
    }
    // Nothing may follow the last query, as it would be shown on the screen or draw an answer that
    // nobody counts.
    EXPECT_EQ(at, q.size());
}

// The answers come in among key bytes and cut anywhere by the reads; the keys
// reach the decoder whole and in order, the answers never do.
TEST(WidthProbe, AnswersAreTakenOutOfTheKeysWhereverTheReadsEnd) {
    // A reported column is one more than the width, as the glyph began in column 1. The first four
    // reports, with columns 2, 3, 2 and 3, give widths 1, 2, 1 and 2. The row plays no part: one
    // report says row 12. The keys mixed in also begin with ESC, so the probe has to tell them
    // from reports.
    const std::string input = std::string("a") + "\x1b[1;2R" + "\x1b[A" + "\x1b[1;3R" + "\x1b" + "q" + "\x1b[12;2R" +
                              "\x1b[1;3R" + "\x1b[1;2R" + " ";
    // With nothing but the widths asked, the probe expects exactly four reports, which makes the
    // fifth one a key.
    TerminalCaps widths_only;
    widths_only.probe_widths = true;
    // Two cuts make three reads. The first cut tries every position and the second every third one
    // from there; equal cuts and cuts at the ends give empty reads, which must do no harm.
    for (std::size_t cut1 = 0; cut1 <= input.size(); ++cut1)
        for (std::size_t cut2 = cut1; cut2 <= input.size(); cut2 += 3) {
            kav::TerminalProbe probe(widths_only);
            std::string keys = probe.feed(input.substr(0, cut1));
            keys += probe.feed(input.substr(cut1, cut2 - cut1));
            keys += probe.feed(input.substr(cut2));
            // Bytes held back as the possible start of an answer come out here, so the order of
            // the calls matters: finish after the last feed, and its bytes at the end.
            keys += probe.finish();
            ASSERT_TRUE(probe.complete());
            EXPECT_EQ(probe.answers().widths, (WidthAnswers{1, 2, 1, 2})) << cut1 << "," << cut2;
            // Alt+q, then the fifth report, after the probe had its four, is a key (Shift+F3).
            ASSERT_EQ(printable(keys), printable("a\x1b[A\x1bq\x1b[1;2R ")) << cut1 << "," << cut2;

            // Runs the remaining bytes through the real decoder, to show that what is left still
            // makes the same keys. The late time given to expire settles any escape sequence that
            // is still open.
            kav::KeyDecoder decoder;
            decoder.feed(keys, 0);
            decoder.expire(1000);
            std::vector<int> codes;
            while (decoder.has_key()) codes.push_back(decoder.pop_key());
            // A special key comes out as 0 and then its code: 0, 72 is Up, 0, 16 is Alt+q and 0,
            // 86 is Shift+F3, with the plain characters a and space around them.
            EXPECT_EQ(codes, (std::vector<int>{'a', 0, 72, 0, 16, 0, 86, ' '}));
        }
}

// These inputs share a beginning or an end with a position report, but lack part of its form. The
// bytes must come back unchanged, if need be from finish, and must not use up one of the four
// answers.
TEST(WidthProbe, WhatIsNotAnAnswerStaysAKey) {
    struct Case {
        std::string input;
        std::string keys;  // after finish()
        std::size_t answers;
    };
    // The row with two ESC bytes is the delicate one: the second ESC starts a real report, so the
    // first has to be given back as a key of its own and the report still taken.
    const std::vector<Case> cases = {
        {"\x1b[12~", "\x1b[12~", 0},            // F2
        {"\x1b[1;5A", "\x1b[1;5A", 0},          // Ctrl+Up
        {"\x1bOR", "\x1bOR", 0},                // F3, SS3 form
        {"\x1b\x1b[1;2R", "\x1b", 1},           // Esc, then an answer
        {"\x1b[;2R", "\x1b[;2R", 0},            // a field missing
        {"\x1b[12345;2R", "\x1b[12345;2R", 0},  // more digits than any screen
        {"\x1b[1;", "\x1b[1;", 0},              // cut off by the time-out
        {"x\x1b", "x\x1b", 0},
    };
    TerminalCaps widths_only;
    widths_only.probe_widths = true;
    for (const Case& c : cases) {
        kav::TerminalProbe probe(widths_only);
        std::string keys = probe.feed(c.input);
        // The rows cut off in the middle depend on this call: the bytes are held while more could
        // follow, and nothing else would release them.
        keys += probe.finish();
        EXPECT_EQ(printable(keys), printable(c.keys)) << printable(c.input);
        std::size_t answers = 0;
        // Counts the places that were filled, whatever their width, so a report taken by mistake
        // is noticed.
        for (const auto& w : probe.answers().widths) answers += w.has_value() ? 1 : 0;
        EXPECT_EQ(answers, c.answers) << printable(c.input);
    }
}

// Every kind of answer, among keys and cut anywhere by the reads: the keys
// come out as they went in, without the answers; a terminal that shows it
// decodes UTF-8 is then asked the glyph widths, and the probe ends with their
// answers.
TEST(TerminalProbe, EveryAnswerIsTakenOutWhereverTheReadsEnd) {
    // An 8-colour xterm without a locale asks the most: UTF-8, 24-bit colour and the palette. The
    // widths have to wait, because their glyphs make sense only if the terminal decodes UTF-8.
    const TerminalCaps asks = kav::decide_caps({"xterm", "", "", "", ""}, {8, false});
    // Checks the setup first. If these flags changed, the input below would no longer match the
    // questions, and the later failures would point to the wrong place.
    ASSERT_TRUE(asks.probe_utf8 && asks.probe_direct_colour && asks.probe_palette && !asks.probe_widths);
    const std::string query = kav::TerminalProbe(asks).query();
    // The colour and mode questions come first; the UTF-8 glyph, then REP
    // after an ASCII one, each with its position query, last.
    const std::string glyph_questions = "\r\xc3\xa4\x1b[6n\rx\x1b[2b\x1b[6n";
    EXPECT_EQ(printable(query.substr(query.size() - glyph_questions.size())), printable(glyph_questions));
    // The first position query of all stands 3 bytes into that tail, after the carriage return and
    // the two bytes of the glyph. An earlier one would bring a report too many and shift all those
    // after it, since reports carry no name and are matched by their order.
    EXPECT_EQ(query.find("\x1b[6n"), query.size() - glyph_questions.size() + 3);
    EXPECT_NE(query.find("\x1b]4;0;?\a"), std::string::npos);
    EXPECT_NE(query.find("\x1b]4;15;?\a"), std::string::npos);
    EXPECT_LT(query.find("\x1b[?2026$p"), query.find("\x1b[6n"));

    // The replies come in the order of the questions, with keys between them. The columns 2 and 4
    // give a UTF-8 advance of 1 and a repeat advance of 3; the next four, 2, 3, 2 and 2, are the
    // widths 1, 2, 1 and 1; the last 2 says that the UTF-8 glyph was not repeated. The refusal for
    // Tc after the RGB reply must not undo the confirmation.
    const std::string input = std::string("a") + "\x1bP1+r524742=382f382f38\x1b\\" + "\x1b[A" + "\x1bP0+r5463\x1b\\" +
                              "\x1bP1$r0;48:2::1:2:3m\x1b\\" + "\x1b" + "q" + "\x1b]4;1;rgb:cdcd/0000/0000\a" +
                              "\x1b[?2026;2$y" + "\x1b[1;2R" + "s" + "\x1b[1;4R" + "\x1b[1;2R\x1b[1;3R" +
                              "\x1b[1;2R\x1b[1;2R" + "\x1b[1;2R" + "\x1bP\r";
    // Ends with ESC P and a carriage return. ESC P opens a string answer, but the carriage return
    // cannot be part of one, so it has to come out as Alt+P and Enter.
    const std::string want_keys = "a\x1b[A\x1bqs\x1bP\r";
    for (std::size_t cut1 = 0; cut1 <= input.size(); ++cut1)
        for (std::size_t cut2 = cut1; cut2 <= input.size(); cut2 += 5) {
            // When both cuts are 0 the whole input arrives in the third read, so the width reports
            // are there before the follow-up has been taken. The probe must therefore count them
            // as due from the moment it reads the UTF-8 answer, not from the moment the questions
            // are fetched.
            kav::TerminalProbe probe(asks);
            std::string keys = probe.feed(input.substr(0, cut1));
            // Fetched after every read, because the UTF-8 answer may be completed in any of the
            // three. Joining the pieces shows that the follow-up comes out whole and just once.
            std::string follow_up = probe.take_follow_up();
            keys += probe.feed(input.substr(cut1, cut2 - cut1));
            follow_up += probe.take_follow_up();
            keys += probe.feed(input.substr(cut2));
            follow_up += probe.take_follow_up();
            keys += probe.finish();
            ASSERT_EQ(printable(keys), printable(want_keys)) << cut1 << "," << cut2;
            // The repeat question for a UTF-8 glyph travels with the widths, as it too needs a
            // terminal that decodes UTF-8.
            EXPECT_EQ(printable(follow_up), printable(kav::width_probe_query() + "\r\xc3\xa4\x1b[2b\x1b[6n"))
                << cut1 << "," << cut2;
            EXPECT_TRUE(probe.complete());
            const kav::ProbeAnswers a = probe.answers();
            EXPECT_EQ(a.utf8_advance, 1);
            EXPECT_EQ(a.rep_advance, 3);
            EXPECT_EQ(a.widths, (WidthAnswers{1, 2, 1, 1}));
            EXPECT_EQ(a.rep_utf8_advance, 1);
            EXPECT_EQ(a.sync_mode, 2);
            // One confirmation is enough: RGB and the colour read back both say yes here, while Tc
            // was refused.
            EXPECT_TRUE(a.direct_colour);
            EXPECT_EQ(a.palette.entries[1], "rgb:cdcd/0000/0000");
            // The terminator is remembered with the palette; this input ended its colour reply
            // with BEL.
            EXPECT_TRUE(a.palette.bel);
        }
}

// The UTF-8 answer decides whether the widths are asked, and when the probe
// has all it will get.
TEST(TerminalProbe, TheUtf8AnswerDecidesWhatFollows) {
    // LANG=C raises the UTF-8 question, and 256 colours leave out the palette. The 24-bit colour
    // question is asked as well, but no row answers it, so complete() must not wait for it: the
    // position queries go out last, and their reports show that the earlier questions have had
    // their turn.
    const TerminalCaps asks = kav::decide_caps({"xterm-256color", "", "", "", "C"}, {256, false});
    // advance is the reported column less 1, so column 3 gives 2 and column 1 gives 0. An empty
    // value means that no report came, which is different from 0.
    struct Case {
        const char* answer;
        bool follow_up;
        bool complete;
        std::optional<int> advance;
    };
    // Each answer is followed by the REP question's.
    const Case cases[] = {
        {"\x1b[1;2R\x1b[1;4R", true, false, 1},  // decodes UTF-8: the widths are due
        {"\x1b[1;3R\x1b[1;4R", false, true, 2},  // two glyphs: not UTF-8, nothing more to wait for
        {"\x1b[1;1R\x1b[1;2R", false, true, 0},  // nothing shown
        {"\x1b[1;3R", false, false, 2},          // the REP answer still due
        {"", false, false, std::nullopt},        // no answer yet
    };
    for (const Case& c : cases) {
        kav::TerminalProbe probe(asks);
        // Each input consists of reports that were asked for, so no byte may be left over as a
        // key.
        EXPECT_EQ(probe.feed(c.answer), "") << printable(c.answer);
        EXPECT_EQ(probe.take_follow_up().empty(), !c.follow_up) << printable(c.answer);
        // Taking the follow-up empties it. If it came back a second time, the caller would send
        // the questions twice and get more reports than the probe expects.
        EXPECT_EQ(probe.take_follow_up(), "") << "asked once: " << printable(c.answer);
        // The first row is not complete although both reports are in, because the widths it has
        // just asked for are still to come.
        EXPECT_EQ(probe.complete(), c.complete) << printable(c.answer);
        EXPECT_EQ(probe.answers().utf8_advance, c.advance) << printable(c.answer);
    }
    // With a UTF-8 locale the widths and REP after UTF-8 are asked at once,
    // and not the UTF-8 question: the only a-umlaut is REP's.
    const TerminalCaps utf8 = kav::decide_caps({"xterm-256color", "", "", "", "C.UTF-8"}, {256, false});
    const std::string q = kav::TerminalProbe(utf8).query();
    const std::string utf8_questions = kav::width_probe_query() + "\r\xc3\xa4\x1b[2b\x1b[6n";
    EXPECT_EQ(printable(q.substr(q.size() - utf8_questions.size())), printable(utf8_questions));
    // The tail after the widths is 11 bytes: a carriage return, the glyph's 2 bytes, and two
    // sequences of 4 bytes. The glyph starts 10 from the end, and as find gives the first match,
    // there is no earlier one.
    EXPECT_EQ(q.find("\xc3\xa4"), q.size() - 10);
}

// What each colour answer tells, and what is no answer at all.
TEST(TerminalProbe, ColourAnswers) {
    // An 8-colour xterm asks both colour questions, so each kind of reply below is expected. The
    // UTF-8 locale keeps the UTF-8 question out of it.
    const TerminalCaps asks = kav::decide_caps({"xterm", "", "", "", "C.UTF-8"}, {8, false});
    // A reply of the right form is taken out of the keys even when it brings nothing, so keys is
    // empty for refusals and for colours that are not kept. It holds the input again where the
    // form itself is broken.
    struct Case {
        const char* input;
        const char* keys;  // after finish()
        bool direct_colour;
        const char* palette;  // entry 1 as told
    };
    // Names and values in the + r replies are in hexadecimal: 524742 is RGB and 52474258 is RGBX,
    // so the name has to match whole. The $ r replies give back the colour that was set, 1, 2, 3,
    // and are judged by it: 33 in place of 3 is a miss, as is the palette form 48;5;16. In the
    // colour replies, rgb: takes three parts of one to four hex digits, so 12345, a missing part
    // and the letter g are turned down.
    const Case cases[] = {
        {"\x1bP1+r524742=382f382f38\x1b\\", "", true, ""},     // RGB=8/8/8
        {"\x1bP1+r5463\x1b\\", "", true, ""},                  // Tc, a boolean
        {"\x1bP0+r524742\x1b\\", "", false, ""},               // unknown
        {"\x1bP1+r52474258\x1b\\", "", false, ""},             // RGBX
        {"\x1bP1+r636f6c6f7273=323536\x1b\\", "", false, ""},  // colors=256
        {"\x1bP1$r0;48:2::1:2:3m\x1b\\", "", true, ""},        // read back as set
        {"\x1bP1$r48;2;1;2;3m\x1b\\", "", true, ""},
        {"\x1bP0$r0;48:2:1:2:3m\x1b\\", "", true, ""},  // valid, in the old code
        {"\x1bP1$r0;48;5;16m\x1b\\", "", false, ""},    // the nearest of 256
        {"\x1bP1$r0;48;2;1;2;33m\x1b\\", "", false, ""},
        {"\x1bP0$r\x1b\\", "", false, ""},
        {"\x1b]4;1;rgb:cdcd/0000/0000\a", "", false, "rgb:cdcd/0000/0000"},
        {"\x1b]4;1;rgb:cd/00/00\x1b\\", "", false, "rgb:cd/00/00"},
        // Only a colour of that form is kept, to be written back later.
        {"\x1b]4;1;rgb:cd/00/00;2;rgb:0/0/0\a", "", false, ""},
        {"\x1b]4;1;rgb:12345/0/0\a", "", false, ""},
        {"\x1b]4;1;rgb:cd/00\a", "", false, ""},
        {"\x1b]4;1;rgb:cd/00/0g\a", "", false, ""},
        {"\x1b]4;1;cmy:0/0/0\a", "", false, ""},
        {"\x1b]4;1;rgb:cd/00/00\x1b[31m", "\x1b]4;1;rgb:cd/00/00\x1b[31m", false, ""},
        {"\x1b]11;rgb:0000/0000/0000\a", "", false, ""},    // another colour's answer
        {"\x1bPq\r", "\x1bPq\r", false, ""},                // Alt+P, q, Enter
        {"\x1bP1$r\x1b[A", "\x1bP1$r\x1b[A", false, ""},    // cut off by a key
        {"\x1b]4;1;rgb:cd", "\x1b]4;1;rgb:cd", false, ""},  // cut off by the time-out
    };
    for (const Case& c : cases) {
        kav::TerminalProbe probe(asks);
        std::string keys = probe.feed(c.input);
        // Needed for the rows cut off by the time-out, where the probe is still holding an
        // unfinished string.
        keys += probe.finish();
        EXPECT_EQ(printable(keys), printable(c.keys)) << printable(c.input);
        EXPECT_EQ(probe.answers().direct_colour, c.direct_colour) << printable(c.input);
        EXPECT_EQ(probe.answers().palette.entries[1], c.palette) << printable(c.input);
    }
    // A string answer longer than any the questions get is typing.
    kav::TerminalProbe probe(asks);
    // 400 bytes of text, and properly ended, so the length alone makes it typing. The limit also
    // bounds how much the probe holds back while it waits for an end that may never come.
    const std::string run_on = "\x1bP1+r" + std::string(400, 'a') + "\x1b\\";
    EXPECT_EQ(printable(probe.feed(run_on) + probe.finish()), printable(run_on));
    // Questions not asked get no answers taken: 24-bit colour known already.
    const TerminalCaps known = kav::decide_caps({"xterm", "truecolor", "", "", "C.UTF-8"}, {8, false});
    // COLORTERM settles 24-bit colour, and that rules out the palette question too, so both
    // strings below are unexpected replies.
    kav::TerminalProbe not_asked(known);
    const std::string dcs = "\x1bP1+r5463\x1b\\\x1b]4;1;rgb:cd/00/00\a";
    // Both strings have the form of good replies, yet they must come back byte for byte, because
    // taking out something that was not asked for could swallow input.
    EXPECT_EQ(printable(not_asked.feed(dcs) + not_asked.finish()), printable(dcs));
    // With colour settled, what remains is the mode question, the repeat of an ASCII glyph, the
    // widths and the repeat of a UTF-8 glyph, in that order. The reports are matched by this
    // order, so changing it means changing the reading side too.
    EXPECT_EQ(printable(not_asked.query()),
              printable("\x1b[?2026$p\rx\x1b[2b\x1b[6n" + kav::width_probe_query() + "\r\xc3\xa4\x1b[2b\x1b[6n"));
}

// A compiled terminfo entry, laid out as tic writes one, with extended
// capabilities after the standard ones.
struct EntryFields {
    bool wide_numbers = false;
    int colours = -1;
    std::vector<std::pair<std::string, int>> ext_bools;
    std::vector<std::pair<std::string, int>> ext_numbers;
    std::vector<std::pair<std::string, std::optional<std::string>>> ext_strings;
    bool extended = true;
};

// Writes the header, names, booleans, numbers, string offsets and string table, then the extended
// section with its own header. The sizes are chosen so that both paddings before the extended data
// are needed: 12 + 18 + 3 is 33 bytes, padded to 34; 30 bytes of numbers and 4 of offsets lead to
// 68; 7 bytes of strings make 75, padded to 76.
std::string compiled_entry(const EntryFields& s) {
    std::string e;
    // Wide entries have numbers of 4 bytes; header fields and offsets keep 2 bytes in both forms.
    const int width = s.wide_numbers ? 4 : 2;
    auto le = [&e](long v, int n) {
        // Writes the low byte first, whatever the machine's own order. -1 becomes all one bits, FF
        // FF in 2 bytes and FF FF FF FF in 4, which is how the format marks an absent value.
        for (int k = 0; k < n; ++k) e += static_cast<char>((static_cast<unsigned long>(v) >> (8 * k)) & 0xFF);
    };
    auto pad = [&e] {
        // Evenness is counted from the start of the entry, so this has to run on the whole string
        // and not on a section built apart.
        if (e.size() % 2 != 0) e += '\0';
    };
    const std::string names = "test|a test entry";
    // The lengths are given because the constructor would otherwise stop at the first NUL and drop
    // it. The table is 7 bytes: a string of 4 at offset 0, one of 2 at offset 4, and a loose x.
    const std::string strings = std::string("\x1b[H\0", 4) + std::string("\a\0", 2) + "x";  // odd on purpose
    // With 3 booleans, 15 numbers and 2 strings, the entry ends before the places of bce, ech, el
    // and rep. These facts are therefore false for every entry built here.
    constexpr int bools = 3;
    constexpr int numbers = 15;
    // The magic number tells the reader how wide the numbers are, so it must agree with width
    // above. The length of the names counts their closing NUL, which is why it is size() + 1.
    for (long v : {s.wide_numbers ? 01036L : 0432L, static_cast<long>(names.size() + 1), long{bools}, long{numbers}, 2L,
                   static_cast<long>(strings.size())})
        le(v, 2);
    e += names;
    e += '\0';
    e += std::string(bools, '\1');
    pad();
    // The colour count is number 13, counted from 0. One more number follows it, so a reader that
    // took the last one would get -1.
    for (int k = 0; k < numbers; ++k) le(k == 13 ? s.colours : -1, width);
    // The offsets of the two standard strings, which must match the layout of the string table
    // above.
    le(0, 2);
    le(4, 2);
    e += strings;
    if (!s.extended) return e;
    pad();

    // Values and names are collected first, because the extended header, which comes before them,
    // needs their sizes.
    std::string values;
    std::vector<long> value_offsets;
    for (const auto& [name, value] : s.ext_strings) {
        if (!value) {
            // An absent string has the offset -1 and takes no room. For Se absent, Ms "x" and RGB
            // "8/8/8" the offsets are -1, 0 and 2, and the values take 8 bytes. A reader has to
            // skip the absent one when it looks for the end of the values, which is where the
            // names begin.
            value_offsets.push_back(-1);
            continue;
        }
        value_offsets.push_back(static_cast<long>(values.size()));
        values += *value;
        values += '\0';
    }
    std::string name_table;
    std::vector<long> name_offsets;
    auto add_name = [&](const std::string& n) {
        // Name offsets count from the start of the names, not from the start of the values before
        // them.
        name_offsets.push_back(static_cast<long>(name_table.size()));
        name_table += n;
        name_table += '\0';
    };
    // Names carry no type; a capability is recognised by its place. They must go in the order
    // booleans, numbers, strings, the same as the values, or each name would be paired with
    // another's value.
    for (const auto& b : s.ext_bools) add_name(b.first);
    for (const auto& n : s.ext_numbers) add_name(n.first);
    for (const auto& st : s.ext_strings) add_name(st.first);

    le(static_cast<long>(s.ext_bools.size()), 2);
    le(static_cast<long>(s.ext_numbers.size()), 2);
    le(static_cast<long>(s.ext_strings.size()), 2);
    // Counts every offset that follows: the value offsets, absent ones included, and one name
    // offset for each capability. With 1 boolean, 1 number and 3 strings that is 3 + 5 = 8.
    le(static_cast<long>(value_offsets.size() + name_offsets.size()), 2);
    le(static_cast<long>(values.size() + name_table.size()), 2);
    for (const auto& b : s.ext_bools) e += static_cast<char>(b.second);
    // The numbers must start on an even byte, and an odd number of extended booleans would upset
    // that.
    pad();
    for (const auto& n : s.ext_numbers) le(n.second, width);
    for (long off : value_offsets) le(off, 2);
    for (long off : name_offsets) le(off, 2);
    e += values;
    e += name_table;
    return e;
}

TEST(TerminfoFacts, ColoursAndDirectColourFromTheExtendedCapabilities) {
    // Strings of the kind found beside RGB and Tc, with an absent one in the middle, so that
    // finding the names depends on handling the -1 offset.
    const std::vector<std::pair<std::string, std::optional<std::string>>> other_strings = {
        {"Ms", "\x1b]52;%p1%s;%p2%s\a"}, {"Se", std::nullopt}, {"Ss", "\x1b[%p1%d q"}};
    struct Case {
        const char* what;
        EntryFields entry;
        kav::TerminfoFacts facts;
    };
    // RGB counts as a boolean, a number or a string, as long as it is present: a boolean of 0, a
    // number of -1 and an absent string all leave direct_colour false. Sync counts as a string and
    // not as a boolean.
    const std::vector<Case> cases = {
        {"no extended section", {false, 256, {}, {}, {}, false}, {256, false}},
        {"extended, without RGB", {false, 256, {{"AX", 1}, {"XT", 1}}, {{"U8", 1}}, other_strings}, {256, false}},
        {"Tc", {false, 256, {{"AX", 1}, {"Tc", 1}}, {}, other_strings}, {256, true}},
        {"RGB boolean", {false, 256, {{"RGB", 1}}, {}, {}}, {256, true}},
        {"RGB boolean cancelled", {false, 256, {{"RGB", 0}}, {}, {}}, {256, false}},
        {"RGB number, 32-bit numbers",
         {true, 16777216, {{"AX", 1}}, {{"U8", 1}, {"RGB", 8}}, other_strings},
         {16777216, true}},
        {"RGB number absent", {false, 8, {}, {{"RGB", -1}}, {}}, {8, false}},
        {"RGB string after absent and present strings",
         {false, 8, {{"XT", 1}}, {{"U8", 1}}, {{"Se", std::nullopt}, {"Ms", "x"}, {"RGB", "8/8/8"}}},
         {8, true}},
        {"RGB string absent", {false, 8, {}, {}, {{"RGB", std::nullopt}, {"Ms", "x"}}}, {8, false}},
        {"a name that only starts like RGB", {false, 8, {{"RGBX", 1}, {"T", 1}}, {}, {}}, {8, false}},
        // Sync, the string that begins and ends synchronized output.
        {"Sync among other strings",
         {false, 256, {}, {}, {{"Ms", "x"}, {"Sync", "\x1b[?2026%?%p1%{1}%-%tl%eh%;"}}},
         {.colours = 256, .sync = true}},
        {"Sync absent", {false, 256, {}, {}, {{"Sync", std::nullopt}, {"Ms", "x"}}}, {256, false}},
        {"Sync as a boolean is not it", {false, 256, {{"Sync", 1}}, {}, {}}, {256, false}},
    };
    for (const Case& c : cases) {
        const std::string entry = compiled_entry(c.entry);
        // Compares the whole of the facts, so a capability reported without cause fails the row
        // too.
        EXPECT_EQ(kav::terminfo_facts_from(entry), c.facts) << c.what;
        // Cut anywhere, an entry gives what it still shows and nothing made up.
        for (std::size_t cut = 0; cut < entry.size(); ++cut) {
            const kav::TerminfoFacts part = kav::terminfo_facts_from(std::string_view(entry).substr(0, cut));
            EXPECT_TRUE(!part.colours || part.colours == c.facts.colours) << c.what << " cut at " << cut;
            EXPECT_TRUE(!part.direct_colour || c.facts.direct_colour) << c.what << " cut at " << cut;
        }
    }
    EXPECT_EQ(kav::terminfo_facts_from(""), kav::TerminfoFacts{});
    // Without the change to its first byte this entry would give 256 colours and direct colour, so
    // the empty result can only come from the magic number.
    std::string bad_magic = compiled_entry({false, 256, {{"Tc", 1}}, {}, {}});
    bad_magic[0] = '\x1b';
    EXPECT_EQ(kav::terminfo_facts_from(bad_magic), kav::TerminfoFacts{});
}

// The same reader against entries that tic itself compiled, where it is installed.
TEST(TerminfoFacts, EntriesCompiledByTic) {
    // The exit status of the shell's lookup is 0 when tic is found. Skipping keeps the test from
    // failing on machines without it.
    if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "tic is not installed";
    // The process number keeps test programs that run at the same time out of each other's
    // directories.
    const auto dir = std::filesystem::temp_directory_path() / ("kav-tic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto source = dir / "entries.src";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before tic reads it. The doubled backslashes reach tic as \E and \007, its own
    // spelling of ESC and BEL.
    std::ofstream(source) << "kavtest-tc|tmux-like,\n\tcolors#256, AX, Tc, Ms=\\E]52;%p1%s;%p2%s\\007,\n"
                             "kavtest-rgbnum|direct,\n\tcolors#0x1000000, XT, U8#1, RGB#8, Se=\\E[2 q,\n"
                             "kavtest-rgbstr|direct,\n\tcolors#8, Ss=\\E[%p1%d q, RGB=8/8/8,\n"
                             "kavtest-rgbbool|direct,\n\tcolors#0x1000000, RGB,\n"
                             "kavtest-plain|plain,\n\tcolors#8, AX, U8#1, Ss=\\E[%p1%d q,\n";
    // -x makes tic keep capabilities it does not know, such as Tc and RGB, and -o sends the result
    // to the test's directory instead of the user's or the system's. The quotes allow for spaces
    // in the path.
    const std::string command = "tic -x -o '" + dir.string() + "' '" + source.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> dirs = {dir.string()};
    EXPECT_EQ(kav::terminfo_facts_in(dirs, "kavtest-tc"), (kav::TerminfoFacts{256, true}));
    // 0x1000000 is 16777216, too large for a 16-bit number, so this entry needs the wide form that
    // compiled_entry imitates.
    EXPECT_EQ(kav::terminfo_facts_in(dirs, "kavtest-rgbnum"), (kav::TerminfoFacts{16777216, true}));
    EXPECT_EQ(kav::terminfo_facts_in(dirs, "kavtest-rgbstr"), (kav::TerminfoFacts{8, true}));
    EXPECT_EQ(kav::terminfo_facts_in(dirs, "kavtest-rgbbool"), (kav::TerminfoFacts{16777216, true}));
    EXPECT_EQ(kav::terminfo_facts_in(dirs, "kavtest-plain"), (kav::TerminfoFacts{8, false}));
    std::filesystem::remove_all(dir);
}

// bce, ech, el and rep as tic compiles them, and in the system's own entries
// where they are installed.
TEST(TerminfoFacts, EraseAndRepeatCapabilities) {
    if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "tic is not installed";
    // Another prefix than in the test before, so that the two do not share a directory when one
    // process runs both.
    const auto dir = std::filesystem::temp_directory_path() / ("kav-tic-erase-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto source = dir / "entries.src";
    // The third entry takes everything from the first through use= and cancels four capabilities
    // with @. Its colour count is not cancelled, which is why 8 is expected of all three entries.
    // The first two also have cup, a string the reader has to pass over.
    std::ofstream(source) << "kavtest-all|everything,\n\tbce, colors#8, ech=\\E[%p1%dX, el=\\E[K,\n"
                             "\trep=%p1%c\\E[%p2%{1}%-%db, cup=\\E[%i%p1%d;%p2%dH,\n"
                             "kavtest-el|el only,\n\tcolors#8, el=\\E[K, cup=\\E[%i%p1%d;%p2%dH,\n"
                             "kavtest-cancelled|all of them cancelled,\n\tbce@, ech@, el@, rep@, use=kavtest-all,\n";
    const std::string command = "tic -x -o '" + dir.string() + "' '" + source.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    struct Case {
        std::string term;
        bool bce, ech, el, rep;
    };
    const std::vector<std::string> dirs = {dir.string()};
    for (const Case& c : std::vector<Case>{{"kavtest-all", true, true, true, true},
                                           {"kavtest-el", false, false, true, false},
                                           {"kavtest-cancelled", false, false, false, false}}) {
        const kav::TerminfoFacts f = kav::terminfo_facts_in(dirs, c.term);
        EXPECT_EQ(f.colours, 8) << c.term;
        EXPECT_EQ(f.bce, c.bce) << c.term;
        EXPECT_EQ(f.ech, c.ech) << c.term;
        EXPECT_EQ(f.el, c.el) << c.term;
        EXPECT_EQ(f.rep, c.rep) << c.term;
    }
    std::filesystem::remove_all(dir);

    // These entries come from the machine and not from the test, so the rows check just the four
    // erase and repeat capabilities and leave the colour count alone.
    const std::vector<std::string> system = {"/usr/share/terminfo", "/lib/terminfo"};
    for (const Case& c : std::vector<Case>{{"xterm-256color", true, true, true, true},
                                           {"linux", true, true, true, false},
                                           {"vt100", false, false, true, false},
                                           {"tmux-256color", false, false, true, false}}) {
        const kav::TerminfoFacts f = kav::terminfo_facts_in(system, c.term);
        // An entry that was not found gives neither fact. Both have to be tested, since vt100 has
        // no colours and would be skipped on the colour count alone; its el shows that it was
        // read.
        if (!f.colours && !f.el) continue;  // not installed here
        EXPECT_EQ(f.bce, c.bce) << c.term;
        EXPECT_EQ(f.ech, c.ech) << c.term;
        EXPECT_EQ(f.el, c.el) << c.term;
        EXPECT_EQ(f.rep, c.rep) << c.term;
    }
}

}  // namespace
