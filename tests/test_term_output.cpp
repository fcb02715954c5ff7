// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/term_output.hpp"
#include "support/headless.hpp"
#include "support/vga.hpp"

namespace kav {

namespace {

constexpr std::array<ColourMode, 4> all_modes = {ColourMode::ansi16, ColourMode::linux16, ColourMode::indexed256,
                                                 ColourMode::truecolor};

// The default 0x07 is light grey on black. Tests that want no colour codes in a later diff fill
// the grid with the attribute they will write in.
CellGrid blank_grid(std::uint8_t attr = 0x07) {
    CellGrid g;
    g.fill({' ', attr});
    return g;
}

std::string printable(const std::string& bytes) {
    std::string s;
    for (char c : bytes) {
        if (c == '\x1b')
            s += "\\e";
        else if (c == '\r')
            s += "\\r";
        else if (c == '\n')
            s += "\\n";
        else if (c == '\b')
            s += "\\b";
        else if (c == '\x0e')
            s += "\\SO";
        else if (c == '\x0f')
            s += "\\SI";
        else
            s += c;
    }
    return s;
}

// A renderer that has shown `grid` with the cursor at (1,1): later frames are diffs.
TermRenderer shown(const CellGrid& grid, ColourMode mode = ColourMode::ansi16) {
    TermRenderer r(mode);
    (void)r.render(grid, 1, 1);
    return r;
}

// Nothing at all means not even an empty synchronized-output bracket. The second call shows that a
// frame without changes leaves the remembered state intact.
TEST(TermRenderer, UnchangedFrameSendsNothing) {
    const CellGrid g = blank_grid();
    TermRenderer r = shown(g);
    EXPECT_EQ(r.render(g, 1, 1), "");
    EXPECT_EQ(r.render(g, 1, 1), "");
}

TEST(TermRenderer, FirstFrameClearsAndPaintsEveryCell) {
    CellGrid g = blank_grid(0x1F);
    g[cell_index(80, 25)] = {'#', 0x1F};
    TermRenderer r(ColourMode::ansi16);
    const std::string out = r.render(g, 1, 1);
    EXPECT_NE(out.find("\x1b[0m\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), screen_cells - 1);
    EXPECT_NE(out.find("#"), std::string::npos);
    // One attribute for the whole frame: a single SGR, from a reset.
    EXPECT_NE(out.find("\x1b[2J\x1b[0;97;44m"), std::string::npos) << printable(out);
    std::size_t sgr_count = 0;
    for (std::size_t p = out.find("\x1b[0;"); p != std::string::npos; p = out.find("\x1b[0;", p + 1)) ++sgr_count;
    EXPECT_EQ(sgr_count, 1U);
}

TEST(TermRenderer, OneChangedCell) {
    CellGrid g = blank_grid();
    TermRenderer r = shown(g);
    g[cell_index(10, 5)] = {'A', 0x1E};
    // Move there, set its colours (only what differs), the glyph, then the cursor home.
    EXPECT_EQ(printable(r.render(g, 1, 1)), printable("\x1b[5;10H\x1b[93;44mA\x1b[H"));
}

TEST(TermRenderer, AdjacentCellsNeedNoMovesAndNoRepeatedColours) {
    CellGrid g = blank_grid();
    TermRenderer r = shown(g);
    for (int x = 7; x <= 11; ++x) g[cell_index(x, 12)] = {static_cast<std::uint8_t>('a' + x - 7), 0x1F};
    g[cell_index(12, 12)] = {'!', 0x4F};
    EXPECT_EQ(printable(r.render(g, 13, 12)), printable("\x1b[12;7H\x1b[97;44mabcde\x1b[41m!"));
}

TEST(TermRenderer, ShortUnchangedGapIsRewrittenNotSkipped) {
    CellGrid g = blank_grid(0x1F);
    TermRenderer r = shown(g, ColourMode::ansi16);
    const std::string_view words = "ab cd     ef";
    for (std::size_t k = 0; k < words.size(); ++k)
        if (words[k] != ' ') g[cell_index(static_cast<int>(k) + 1, 3)] = {static_cast<std::uint8_t>(words[k]), 0x1F};
    // One blank costs a byte to write again; five cost more than a move.
    EXPECT_EQ(printable(r.render(g, 1, 1)), printable("\r\n\nab cd\x1b[5Cef\x1b[H"));

    // Unchanged cells in other colours than the current ones are stepped over.
    CellGrid mixed = blank_grid(0x1F);
    mixed[cell_index(2, 5)] = {' ', 0x2F};
    TermRenderer m = shown(mixed, ColourMode::ansi16);
    mixed[cell_index(1, 5)] = {'x', 0x1F};
    mixed[cell_index(3, 5)] = {'y', 0x1F};
    EXPECT_EQ(printable(m.render(mixed, 4, 5)), printable("\x1b[5Hx\x1b[Cy"));
}

TEST(TermRenderer, ShortCursorMoves) {
    struct Case {
        int from_x, from_y, to_x, to_y;
        std::string move;
    };
    // The cursor ends at (from) after the first frame; the second only moves it.
    const std::vector<Case> cases = {
        {10, 5, 10, 5, ""},
        {10, 5, 11, 5, "\x1b[C"},
        {10, 5, 14, 5, "\x1b[4C"},
        {10, 5, 9, 5, "\b"},
        {10, 5, 1, 5, "\r"},
        {10, 5, 1, 6, "\r\n"},
        {10, 5, 10, 6, "\x1b[B"},
        {10, 5, 10, 3, "\x1b[2A"},
        {10, 5, 40, 20, "\x1b[20;40H"},
        {10, 5, 1, 1, "\x1b[H"},
        {10, 5, 1, 20, "\x1b[20H"},
        // To the row itself (VPA) where that is shorter than counting rows.
        {10, 20, 10, 3, "\x1b[3d"},
        // Line feeds, then a column set afresh, as a line feed may or may not
        // bring a carriage return with it.
        {10, 5, 1, 7, "\r\n\n"},
        {10, 5, 30, 6, "\n\x1b[30G"},
        {70, 5, 5, 6, "\n\x1b[5G"},
    };
    const CellGrid g = blank_grid();
    for (const Case& c : cases) {
        TermRenderer r(ColourMode::ansi16);
        (void)r.render(g, c.from_x, c.from_y);
        const std::string out = r.render(g, c.to_x, c.to_y);
        EXPECT_EQ(printable(out), printable(c.move.empty() ? "" : c.move))
            << c.from_x << "," << c.from_y << " -> " << c.to_x << "," << c.to_y;
    }
}

TEST(TermRenderer, PositionUnknownAfterTheLastColumn) {
    CellGrid g = blank_grid();
    TermRenderer r = shown(g);
    g[cell_index(80, 3)] = {'x', 0x07};
    g[cell_index(1, 4)] = {'y', 0x07};
    // No relative move after column 80: the terminal may or may not have wrapped.
    EXPECT_EQ(printable(r.render(g, 2, 4)), printable("\x1b[3;80Hx\x1b[4Hy"));
}

TEST(TermRenderer, ColourCodesPerMode) {
    struct Case {
        ColourMode mode;
        std::uint8_t attr;
        std::string sgr;  // from an unknown state
    };
    // The low four bits are the foreground, bits 4 to 6 the background and bit 7 blink. For 0xB9
    // in true colour that gives foreground 9 (85,85,255), background 3 (0,170,170) and a trailing
    // 5 for blink. On the Linux console the dim foregrounds 0 to 7 also carry 22.
    const std::vector<Case> cases = {
        {ColourMode::ansi16, 0x07, "0;37;40"},
        {ColourMode::ansi16, 0x1F, "0;97;44"},
        {ColourMode::ansi16, 0x30, "0;30;46"},
        {ColourMode::ansi16, 0x6E, "0;93;43"},
        {ColourMode::ansi16, 0x78, "0;90;47"},
        {ColourMode::ansi16, 0x0C, "0;91;40"},
        {ColourMode::ansi16, 0x8F, "0;97;40;5"},
        {ColourMode::ansi16, 0xF4, "0;31;47;5"},  // background only to 7: bit 7 is blink
        {ColourMode::linux16, 0x07, "0;22;37;40"},
        {ColourMode::linux16, 0x1E, "0;93;44"},
        {ColourMode::linux16, 0x86, "0;22;33;40;5"},
        {ColourMode::indexed256, 0x07, "0;38;5;248;48;5;16"},
        {ColourMode::indexed256, 0x16, "0;38;5;130;48;5;19"},
        {ColourMode::indexed256, 0x38, "0;38;5;240;48;5;37"},
        {ColourMode::indexed256, 0x4F, "0;38;5;231;48;5;124"},
        {ColourMode::indexed256, 0x8E, "0;38;5;227;48;5;16;5"},
        {ColourMode::truecolor, 0x07, "0;38;2;170;170;170;48;2;0;0;0"},
        {ColourMode::truecolor, 0x1F, "0;38;2;255;255;255;48;2;0;0;170"},
        {ColourMode::truecolor, 0x60, "0;38;2;0;0;0;48;2;170;85;0"},
        {ColourMode::truecolor, 0x09, "0;38;2;85;85;255;48;2;0;0;0"},
        {ColourMode::truecolor, 0xB9, "0;38;2;85;85;255;48;2;0;170;170;5"},
    };
    for (const Case& c : cases) {
        TermRenderer r(c.mode);
        // A new renderer knows neither the cursor position nor the colours, so it must send the
        // move home even for (1,1) and start the colours from a reset.
        const std::string out = r.prepare_text(1, 1, c.attr);
        EXPECT_EQ(printable(out), printable("\x1b[H\x1b[" + c.sgr + "m")) << int(c.attr);
    }
}

// The calls form a chain: each expected string is the difference from the attribute of the call
// before. The position stays (1,1), so no move appears, and reordering the lines would change
// every result.
TEST(TermRenderer, ChangesOnlyWhatDiffersIncludingBlink) {
    TermRenderer r(ColourMode::ansi16);
    (void)r.prepare_text(1, 1, 0x17);
    EXPECT_EQ(printable(r.prepare_text(1, 1, 0x97)), printable("\x1b[5m"));
    EXPECT_EQ(printable(r.prepare_text(1, 1, 0x17)), printable("\x1b[25m"));
    EXPECT_EQ(printable(r.prepare_text(1, 1, 0x1F)), printable("\x1b[97m"));
    EXPECT_EQ(printable(r.prepare_text(1, 1, 0x2F)), printable("\x1b[42m"));
    EXPECT_EQ(r.prepare_text(1, 1, 0x2F), "");

    // The Linux console keeps the intensity 97 set until it is cancelled.
    TermRenderer console(ColourMode::linux16);
    (void)console.prepare_text(1, 1, 0x1F);
    // From 0x1F to 0x17 the foreground drops from bright to dim, so 22 must come before 37 or the
    // text would stay bright. The way back up to 0x1E needs 93 alone.
    EXPECT_EQ(printable(console.prepare_text(1, 1, 0x17)), printable("\x1b[22;37m"));
    EXPECT_EQ(printable(console.prepare_text(1, 1, 0x1E)), printable("\x1b[93m"));
}

TEST(TermRenderer, BrightIsNeverBold) {
    // No colour in the tables has a component or index of 1, so any parameter
    // 1 would be bold. Only the Linux console's dim colours cancel intensity
    // (22), which its 90-97 set.
    for (ColourMode mode : all_modes) {
        const bool cancels_intensity = mode == ColourMode::linux16;
        for (int attr = 0; attr < 256; ++attr) {
            TermRenderer r(mode);
            (void)r.prepare_text(1, 1, static_cast<std::uint8_t>(attr ^ 0x08));
            // Each attribute is reached in two ways: first from the same colours with the
            // intensity bit flipped, which gives a minimal change, then on a new renderer, which
            // gives the full sequence from a reset.
            for (const std::string& out : {r.prepare_text(1, 1, static_cast<std::uint8_t>(attr)),
                                           TermRenderer(mode).prepare_text(1, 1, static_cast<std::uint8_t>(attr))}) {
                // Takes the parameters of the last sequence in the output, which is the colour
                // setting. The semicolon put in front below lets the first parameter match the
                // same patterns as the others: "97m" is searched as ";97m".
                const std::string params = out.substr(out.rfind('[') + 1);
                EXPECT_EQ((";" + params).find(";1;"), std::string::npos) << printable(out);
                EXPECT_EQ((";" + params).find(";1m"), std::string::npos) << printable(out);
                if (cancels_intensity) continue;
                EXPECT_EQ((";" + params).find(";22;"), std::string::npos) << printable(out);
                EXPECT_EQ((";" + params).find(";22m"), std::string::npos) << printable(out);
            }
        }
    }
}

// The 256-colour entries must be the nearest of the cube and grey ramp to
// the VGA palette: recompute them from the xterm table.
TEST(ColourTables, IndexedEntriesAreNearestToThePalette) {
    const auto& vga = test::vga_rgb;
    auto rgb_of = [](int index) -> std::array<int, 3> {
        constexpr std::array<int, 6> level = {0, 95, 135, 175, 215, 255};
        if (index >= 232) {
            const int v = 8 + 10 * (index - 232);
            return {v, v, v};
        }
        const int c = index - 16;
        return {level[static_cast<std::size_t>(c / 36)], level[static_cast<std::size_t>(c / 6 % 6)],
                level[static_cast<std::size_t>(c % 6)]};
    };
    for (int colour = 0; colour < 16; ++colour) {
        int best = 16;
        long best_d = -1;
        for (int index = 16; index < 256; ++index) {
            const auto rgb = rgb_of(index);
            long d = 0;
            for (int k = 0; k < 3; ++k) {
                const long diff = rgb[static_cast<std::size_t>(k)] -
                                  vga[static_cast<std::size_t>(colour)][static_cast<std::size_t>(k)];
                d += diff * diff;
            }
            if (best_d < 0 || d < best_d) {
                best_d = d;
                best = index;
            }
        }
        EXPECT_EQ(sgr_foreground(ColourMode::indexed256, colour), "38;5;" + std::to_string(best)) << colour;
        if (colour < 8) {
            EXPECT_EQ(sgr_background(ColourMode::indexed256, colour), "48;5;" + std::to_string(best)) << colour;
        }
    }
    EXPECT_EQ(sgr_foreground(ColourMode::indexed256, 6), "38;5;130");  // brown
}

TEST(TermRenderer, GlyphsAsUtf8) {
    CellGrid g = blank_grid();
    TermRenderer r = shown(g);
    g[cell_index(1, 1)] = {0xC9, 0x07};  // double top-left corner
    g[cell_index(2, 1)] = {0x01, 0x07};  // smiley: a graphic, not a control
    g[cell_index(3, 1)] = {0x00, 0x07};  // shows as a blank
    g[cell_index(4, 1)] = {0x7F, 0x07};  // house
    // The cursor stands at (1,1) already: no move before the first glyph.
    EXPECT_EQ(r.render(g, 5, 1), "\xe2\x95\x94\xe2\x98\xba\x20\xe2\x8c\x82");
}

TerminalCaps caps_for(GlyphSet glyphs, ColourMode mode = ColourMode::ansi16, bool palette = false) {
    TerminalCaps caps;
    caps.colours = mode;
    caps.glyphs = glyphs;
    caps.linux_palette = palette;
    return caps;
}

// The glyphs of a row of text given in code page 437 as UTF-8, in one glyph set.
std::string shown_as(const GlyphTable& table, std::string_view utf8_text) {
    std::string out;
    std::size_t at = 0;
    while (at < utf8_text.size()) {
        bool found = false;
        for (int code = 0; code < 256 && !found; ++code) {
            const std::string g = cp437_to_utf8(static_cast<std::uint8_t>(code));
            if (utf8_text.substr(at, g.size()) != g) continue;
            out += table[static_cast<std::size_t>(code)].text();
            at += g.size();
            found = true;
        }
        if (!found) return "?";
    }
    return out;
}

TEST(GlyphSets, LookAlikesAndLineDrawing) {
    using G = GlyphGroup;
    GlyphGroups wide_frames;
    wide_frames.set(static_cast<std::size_t>(G::box));
    const auto narrow_frames = glyph_table({true, wide_frames});
    EXPECT_EQ(shown_as(narrow_frames, "┌──┐│╔═╗║└┘├┤┼"), "+--+|+=+|+++++");
    EXPECT_EQ(shown_as(narrow_frames, "↑▓▒↓■·"), "↑▓▒↓■·");  // the other groups stay

    const auto not_utf8 = glyph_table({false, {}});
    EXPECT_EQ(shown_as(not_utf8, "┌─┐│└┘╔═╗║╚╝├┤┬┴┼╠╣╦╩╬"), "lqkxmjlqkxmjtuwvntuwvn");
    EXPECT_EQ(shown_as(not_utf8, "↑▓▒↓■·é"), "^#:v*.e");
    EXPECT_EQ(shown_as(glyph_table({false, {}}, false), "┌─┐│"), "+-+|");
}

// Where the terminal needs it, every glyph is one printable ASCII byte;
// elsewhere it is the code page 437 glyph itself.
TEST(GlyphSets, EveryGlyphTakesOneColumnWhereTheTerminalNeedsIt) {
    GlyphGroups all;
    all.set();
    const auto narrow = glyph_table({true, all});
    const auto not_utf8 = glyph_table({false, {}});
    const auto teletype = glyph_table({false, {}}, false);
    constexpr std::string_view lines = "jklmnqtuvwx";
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const bool grouped = glyph_group(c) != GlyphGroup::none;
        const bool frame = glyph_group(c) == GlyphGroup::box;
        for (const GlyphTable* t : {&not_utf8, &teletype, &narrow}) {
            const GlyphOut& g = (*t)[c];
            if (t == &narrow && !grouped) {
                EXPECT_EQ(g.text(), cp437_to_utf8(c)) << code;
                continue;
            }
            ASSERT_EQ(g.size, 1) << code;
            EXPECT_TRUE(g.bytes[0] >= 0x20 && g.bytes[0] < 0x7F) << code;
            EXPECT_EQ(g.line_drawing, t == &not_utf8 && frame) << code;
            if (g.line_drawing) {
                EXPECT_NE(lines.find(g.bytes[0]), std::string_view::npos) << code;
            }
        }
    }
}

TEST(TermRenderer, LineDrawingSetOnlyForFrames) {
    TermRenderer r(caps_for({false, {}}));
    // The line-drawing set is G1, designated once with the clear; G0 stays ASCII.
    EXPECT_EQ(printable(r.clear()), printable("\x1b[0m\x1b[H\x1b[2J\x1b)0\x0f"));
    CellGrid g = blank_grid();
    (void)r.render(g, 1, 1);
    const std::string_view row = "\xDA\xC4\xC4\xBF OK ok";
    for (std::size_t k = 0; k < row.size(); ++k)
        if (row[k] != ' ') g[cell_index(static_cast<int>(k) + 1, 2)] = {static_cast<std::uint8_t>(row[k]), 0x07};
    // Shifted in for the frame; only the blank stays in the shifted set, and
    // every letter, capital or small, shifts back (some terminals' sets
    // replace capitals too).
    EXPECT_EQ(printable(r.render(g, 1, 1)), printable("\r\n\x0elqqk \x0fOK ok\x1b[H"));
    // A frame glyph after a letter shifts in again.
    g[cell_index(11, 2)] = {0xC4, 0x07};
    EXPECT_EQ(printable(r.render(g, 1, 1)), printable("\n\x1b[11G\x0eq\x1b[H"));

    g[cell_index(1, 3)] = {0xB3, 0x07};
    (void)r.render(g, 2, 3);
    // A message written after the frame is ASCII again.
    EXPECT_EQ(printable(r.prepare_text(2, 3, 0x07)), printable("\x0f"));
    EXPECT_EQ(r.render(g, 2, 3), "");
    EXPECT_EQ(r.prepare_text(2, 3, 0x07), "");
}

TEST(TermRenderer, LinuxConsolePaletteOnTakingTheScreenAndAfterALoss) {
    const std::string vga =
        "\x1b]P0000000\x1b]P1aa0000\x1b]P200aa00\x1b]P3aa5500\x1b]P40000aa\x1b]P5aa00aa\x1b]P600aaaa"
        "\x1b]P7aaaaaa\x1b]P8555555\x1b]P9ff5555\x1b]Pa55ff55\x1b]Pbffff55\x1b]Pc5555ff\x1b]Pdff55ff"
        "\x1b]Pe55ffff\x1b]Pfffffff";
    TermRenderer r(caps_for({true, {}}, ColourMode::linux16, true));
    // The host clears before its width probe and takes the screen after it:
    // the palette is sent once, with the taking.
    EXPECT_EQ(printable(r.clear()), printable("\x1b[0m\x1b[H\x1b[2J"));
    EXPECT_EQ(printable(r.take_screen()), printable(vga + "\x1b[0m\x1b[H\x1b[2J\x1b[?25h"));
    const CellGrid g = blank_grid();
    EXPECT_EQ(r.render(g, 1, 1).find("\x1b]"), std::string::npos);
    // Repainting after a resume sets it again: the suspend reset it.
    r.invalidate();
    EXPECT_EQ(r.render(g, 1, 1).rfind(vga, 0), 0U);

    EXPECT_EQ(TermRenderer(ColourMode::ansi16).take_screen().find("\x1b]"), std::string::npos);
}

// A terminal that takes palette changes: entries 0-15 set to the VGA colours
// in one OSC 4 string on taking the screen and after every loss of it, as on
// the Linux console, and not with the clears in between.
TEST(TermRenderer, OscPaletteOnTakingTheScreenAndAfterALoss) {
    const std::string vga =
        "\x1b]4;0;rgb:00/00/00;1;rgb:aa/00/00;2;rgb:00/aa/00;3;rgb:aa/55/00;4;rgb:00/00/aa;5;rgb:aa/00/aa;"
        "6;rgb:00/aa/aa;7;rgb:aa/aa/aa;8;rgb:55/55/55;9;rgb:ff/55/55;10;rgb:55/ff/55;11;rgb:ff/ff/55;"
        "12;rgb:55/55/ff;13;rgb:ff/55/ff;14;rgb:55/ff/ff;15;rgb:ff/ff/ff\x1b\\";
    TerminalCaps caps = caps_for({true, {}});
    caps.osc_palette = true;
    for (std::size_t n = 0; n < palette_entries; ++n)
        caps.saved_palette.entries[n] = "rgb:" + std::to_string(n) + "/0/0";
    TermRenderer r(caps);
    EXPECT_EQ(printable(r.take_screen()), printable(vga + "\x1b[0m\x1b[H\x1b[2J\x1b[?25h"));
    EXPECT_EQ(printable(r.clear()), printable("\x1b[0m\x1b[H\x1b[2J"));
    const CellGrid g = blank_grid();
    (void)r.render(g, 1, 1);
    r.invalidate();
    EXPECT_EQ(r.render(g, 1, 1).rfind(vga, 0), 0U);
    // On the way out: the reset, then every entry as the terminal told it.
    const std::string told =
        "\x1b]4;0;rgb:0/0/0;1;rgb:1/0/0;2;rgb:2/0/0;3;rgb:3/0/0;4;rgb:4/0/0;5;rgb:5/0/0;6;rgb:6/0/0;7;rgb:7/0/0;"
        "8;rgb:8/0/0;9;rgb:9/0/0;10;rgb:10/0/0;11;rgb:11/0/0;12;rgb:12/0/0;13;rgb:13/0/0;14;rgb:14/0/0;"
        "15;rgb:15/0/0";
    EXPECT_EQ(printable(restore_sequence(caps)), printable("\x1b[0m\x1b]104\x1b\\" + told + "\x1b\\\x1b[?25h"));

    // A terminal that ended its answers in BEL gets BEL: urxvt ends OSC at BEL only.
    caps.saved_palette.bel = true;
    const std::string vga_bel = vga.substr(0, vga.size() - 2) + "\a";
    EXPECT_EQ(printable(TermRenderer(caps).take_screen()), printable(vga_bel + "\x1b[0m\x1b[H\x1b[2J\x1b[?25h"));
    const std::string restore = restore_sequence(caps);
    EXPECT_EQ(printable(restore), printable("\x1b[0m\x1b]104\a" + told + "\a\x1b[?25h"));
    EXPECT_EQ(restore.find("\x1b\\"), std::string::npos);
    // The longest entries a terminal tells still fit the way out's buffer.
    for (std::string& e : caps.saved_palette.entries) e = "rgb:ffff/ffff/ffff";
    caps.glyphs.utf8 = false;
    caps.sync = true;
    EXPECT_LE(restore_sequence(caps).size(), max_restore_sequence);
}

TEST(TermRenderer, RestoreSequencePutsBackWhatTheCapabilitiesChanged) {
    // Nothing of synchronized output, whether the terminal has it or not: an
    // end without a begin is what some terminals log as an error.
    EXPECT_EQ(printable(restore_sequence(caps_for({true, {}}))), printable("\x1b[0m\x1b[?25h"));
    TerminalCaps sync = caps_for({true, {}});
    sync.sync = true;
    EXPECT_EQ(printable(restore_sequence(sync)), printable("\x1b[0m\x1b[?25h"));
    // Not UTF-8: shifted back to G0, and G0 and G1 both ASCII.
    EXPECT_EQ(printable(restore_sequence(caps_for({false, {}}))), printable("\x1b[0m\x0f\x1b(B\x1b)B\x1b[?25h"));
    EXPECT_EQ(printable(restore_sequence(caps_for({false, {}}, ColourMode::linux16, true))),
              printable("\x1b[0m\x0f\x1b(B\x1b)B\x1b]R\x1b[?25h"));
}

TEST(TermRenderer, ResizeRepaintsEverything) {
    CellGrid g = blank_grid();
    g[cell_index(3, 3)] = {'k', 0x1F};
    TermRenderer r = shown(g);
    r.set_size(100, 30);
    const std::string out = r.render(g, 1, 1);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), screen_cells - 1);
    EXPECT_EQ(r.render(g, 1, 1), "");
}

TEST(TermRenderer, InvalidateRepaintsEverything) {
    const CellGrid g = blank_grid(0x30);
    TermRenderer r = shown(g);
    r.invalidate();
    const std::string out = r.render(g, 1, 1);
    EXPECT_NE(out.find("\x1b[0m\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), screen_cells);
}

TEST(TermRenderer, SizeNoticeFitsFortyColumnsWithBothSizes) {
    // Whatever the size, one side is short of 80 x 25, so it has two digits at most.
    const std::array<std::array<int, 2>, 6> sizes = {{{79, 25}, {80, 24}, {60, 20}, {65535, 24}, {79, 65535}, {0, 0}}};
    for (const auto& [cols, rows] : sizes) {
        const std::string notice = size_notice(cols, rows);
        EXPECT_LE(notice.size(), 40U) << notice;
        EXPECT_NE(notice.find("80 x 25"), std::string::npos) << notice;
        EXPECT_NE(notice.find(std::to_string(cols) + " x " + std::to_string(rows)), std::string::npos) << notice;
    }
}

TEST(TermRenderer, TooSmallShowsTheNoticeOnceThenRepaintsWhenLarger) {
    CellGrid g = blank_grid();
    TermRenderer r = shown(g);
    r.set_size(70, 20);
    EXPECT_FALSE(r.fits());
    EXPECT_EQ(r.render(g, 1, 1), "\x1b[0m\x1b[H\x1b[2Jkavtor needs 80 x 25; this is 70 x 20");
    g[cell_index(5, 5)] = {'z', 0x07};
    EXPECT_EQ(r.render(g, 1, 1), "");  // the notice stays; the frame waits
    r.set_size(37, 20);
    EXPECT_EQ(r.render(g, 1, 1), "\x1b[0m\x1b[H\x1b[2Jkavtor needs 80 x 25; this is 37 x 20");
    // Narrower than the notice: broken between its parts, never inside a size.
    r.set_size(20, 10);
    EXPECT_EQ(r.render(g, 1, 1), "\x1b[0m\x1b[H\x1b[2Jkavtor needs\r\n80 x 25; this is\r\n20 x 10");
    r.set_size(30, 2);
    EXPECT_EQ(r.render(g, 1, 1), "\x1b[0m\x1b[H\x1b[2Jkavtor needs 80 x 25; this is\r\n30 x 2");
    r.set_size(80, 25);
    const std::string out = r.render(g, 1, 1);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(out.find('z'), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), screen_cells - 1);
}

TEST(TermRenderer, ForgottenRowsAreSentAgain) {
    CellGrid g = blank_grid();
    g[cell_index(1, 2)] = {'m', 0x07};
    TermRenderer r = shown(g);
    r.forget_rows(2, 2);
    const std::string out = r.render(g, 1, 1);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), screen_width - 1);
    EXPECT_NE(out.find("\x1b[2Hm"), std::string::npos) << printable(out);
}

// Capability sets for the cost model's cases.
TerminalCaps with_caps(bool bce, bool ech, bool el, bool rep, bool rep_utf8, bool erase_to_edge = true) {
    TerminalCaps caps;
    caps.bce = bce;
    caps.ech = ech;
    caps.el = el;
    caps.rep = rep;
    caps.rep_utf8 = rep_utf8;
    caps.erase_to_edge = erase_to_edge;
    return caps;
}
const TerminalCaps no_caps = with_caps(false, false, false, false, false);
const TerminalCaps all_caps = with_caps(true, true, true, true, true);
// As tmux is: REP of one-byte glyphs only, nothing erased through the last column.
const TerminalCaps tmux_caps = with_caps(true, true, true, true, false, false);

// Text from column x in one attribute, the glyphs in code page 437.
struct Segment {
    int x;
    std::string text;
    std::uint8_t attr = 0x1F;
};

// Row 3 of a white-on-blue screen, blank but for the segments.
CellGrid row_grid(const std::vector<Segment>& segments) {
    CellGrid g = blank_grid(0x1F);
    for (const Segment& seg : segments)
        for (std::size_t k = 0; k < seg.text.size(); ++k)
            g[cell_index(seg.x + static_cast<int>(k), 3)] = {static_cast<std::uint8_t>(seg.text[k]), seg.attr};
    return g;
}

using test::repeat;

TEST(TermRenderer, CostModelPicksTheCheapestForm) {
    struct Case {
        const char* what;
        std::vector<Segment> before;  // row 3 as the terminal shows it
        std::vector<Segment> after;   // row 3 of the next frame
        TerminalCaps caps;
        std::string body;  // the next frame's bytes inside the bracket; the cursor ends at (1,1)
    };
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    const std::string box_line = repeat("\xC4", 10);
    // clang-format off
    const std::vector<Case> cases = {
        {"blanks before unchanged text: ECH, and the move after it is to the cursor's place anyway",
         {{1, alphabet}}, {{1, "abc"}, {24, "xyz"}}, all_caps, "\x1b[3;4H\x1b[20X\x1b[H"},
        {"the same without ECH: written", {{1, alphabet}}, {{1, "abc"}, {24, "xyz"}}, no_caps,
         "\x1b[3;4H" + std::string(20, ' ') + "\x1b[H"},
        {"ECH and the move after it cost more than two blanks", {{1, "abcdefgh"}}, {{1, "ab  XYgh"}}, all_caps,
         "\x1b[3;3H  XY\x1b[H"},
        {"blanks to the end of the line: EL", {{40, std::string(41, 'z')}}, {}, all_caps, "\x1b[3;40H\x1b[K\x1b[H"},
        {"nothing erased through the last column: the blanks repeated, the last two written",
         {{40, std::string(41, 'z')}}, {}, tmux_caps, "\x1b[3;40H \x1b[38b  \x1b[H"},
        {"a run up to the last column: REP leaves the cursor short of it, the last two glyphs written", {},
         {{71, "=========="}}, all_caps, "\x1b[3;71H=\x1b[7b==\x1b[H"},
        {"a frame line up to the last column", {}, {{61, repeat("\xC4", 20)}}, all_caps,
         "\x1b[3;61H\xe2\x94\x80\x1b[17b" + repeat("\xe2\x94\x80", 2) + "\x1b[H"},
        {"a run that ends one short of it: REP stops at column 78 all the same", {}, {{70, "=========="}},
         all_caps, "\x1b[3;70H=\x1b[8b=\x1b[H"},
        {"no erase, no repeat: today's blanks", {{75, "zzzzzz"}}, {}, no_caps, "\x1b[3;75H      \x1b[H"},
        {"a REP of two cells costs more than writing them", {}, {{10, "=="}}, all_caps, "\x1b[3;10H==\x1b[H"},
        {"a run of one glyph repeated", {}, {{10, "=========="}}, all_caps, "\x1b[3;10H=\x1b[9b\x1b[H"},
        {"a frame line repeated where REP takes UTF-8", {}, {{5, box_line}}, all_caps,
         "\x1b[3;5H\xe2\x94\x80\x1b[9b\x1b[H"},
        {"a frame line written where REP takes one byte only", {}, {{5, box_line}}, tmux_caps,
         "\x1b[3;5H" + repeat("\xe2\x94\x80", 10) + "\x1b[H"},
        {"a REP of four cells costs what writing them does: written", {}, {{10, "====="}}, all_caps,
         "\x1b[3;10H=====\x1b[H"},
        {"a run in another attribute is not part of the repeat", {}, {{10, "======"}, {16, "===", 0x1E}}, all_caps,
         "\x1b[3;10H=\x1b[5b\x1b[93m===\x1b[H"},
        {"blanks take only their background; the text after them its foreground", {{1, "abcd"}},
         {{1, "   ", 0x4E}, {4, "d", 0x4E}}, no_caps, "\r\n\n\x1b[41m   \x1b[93md\x1b[H"},
        {"blanks that differ only in foreground or blink send nothing", {{1, "   "}}, {{1, "   ", 0x94}}, all_caps,
         ""},
        {"a blank between in the current background is rewritten whatever its foreground",
         {{1, "a"}, {2, " ", 0x1E}, {3, "b"}}, {{1, "x"}, {2, " ", 0x1E}, {3, "y"}}, no_caps, "\r\n\nx y\x1b[H"},
        {"a blank between in another background is stepped over, not given an SGR",
         {{1, "a"}, {2, " ", 0x2F}, {3, "b"}}, {{1, "x"}, {2, " ", 0x2F}, {3, "y"}}, no_caps,
         "\r\n\nx\x1b[Cy\x1b[H"},
    };
    // clang-format on
    for (const Case& c : cases) {
        TermRenderer r(c.caps);
        (void)r.render(row_grid(c.before), 1, 1);
        const std::string out = r.render(row_grid(c.after), 1, 1);
        EXPECT_EQ(printable(out), printable(c.body.empty() ? "" : c.body)) << c.what;
        EXPECT_EQ(r.render(row_grid(c.after), 1, 1), "") << c.what << ": sent again";
    }
}

TEST(TermRenderer, EachCapabilityAbsentTurnsItsUseOff) {
    // Row 5: a run of one ASCII glyph, a frame line, blanks before unchanged
    // text; row 6 blank to its end; both were full of text before.
    CellGrid before = blank_grid(0x1F);
    for (int x = 1; x <= screen_width; ++x) {
        before[cell_index(x, 5)] = {'x', 0x1F};
        before[cell_index(x, 6)] = {'x', 0x1F};
    }
    CellGrid after = before;
    for (int x = 1; x <= 20; ++x) after[cell_index(x, 5)] = {'=', 0x1F};
    for (int x = 21; x <= 30; ++x) after[cell_index(x, 5)] = {0xC4, 0x1F};
    for (int x = 31; x <= 60; ++x) after[cell_index(x, 5)] = {' ', 0x1F};
    for (int x = 1; x <= screen_width; ++x) after[cell_index(x, 6)] = {' ', 0x1F};

    const std::string rep_ascii = "=\x1b[19b";
    const std::string rep_utf8 = "\xe2\x94\x80\x1b[9b";
    const std::string ech = "\x1b[30X";
    const std::string el = "\x1b[K";
    // Whether any CSI sequence with this final byte is in the bytes.
    auto has_csi = [](const std::string& out, char final) {
        for (std::size_t p = out.find("\x1b["); p != std::string::npos; p = out.find("\x1b[", p + 1)) {
            std::size_t end = p + 2;
            while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
            if (end < out.size() && out[end] == final) return true;
        }
        return false;
    };

    TermRenderer full(all_caps);
    (void)full.render(before, 1, 1);
    EXPECT_EQ(printable(full.render(after, 1, 1)),
              printable("\x1b[5H" + rep_ascii + rep_utf8 + ech + "\r\n" + el + "\x1b[H"));

    struct Case {
        const char* without;
        TerminalCaps caps;
        bool ech, el, rep_ascii, rep_utf8;  // what is still used
    };
    const std::vector<Case> cases = {
        {"bce", with_caps(false, true, true, true, true), false, false, true, true},
        {"ech", with_caps(true, false, true, true, true), false, true, true, true},
        {"el", with_caps(true, true, false, true, true), true, false, true, true},
        {"rep", with_caps(true, true, true, false, false), true, true, false, false},
        {"REP of UTF-8", with_caps(true, true, true, true, false), true, true, true, false},
        {"erasing through the last column", with_caps(true, true, true, true, true, false), true, false, true, true},
        {"all of them", no_caps, false, false, false, false},
    };
    for (const Case& c : cases) {
        TermRenderer r(c.caps);
        (void)r.render(before, 1, 1);
        const std::string out = r.render(after, 1, 1);
        EXPECT_EQ(out.find(ech) != std::string::npos, c.ech) << "without " << c.without << ": " << printable(out);
        EXPECT_EQ(out.find(el) != std::string::npos, c.el) << "without " << c.without << ": " << printable(out);
        EXPECT_EQ(out.find(rep_ascii) != std::string::npos, c.rep_ascii) << "without " << c.without;
        EXPECT_EQ(out.find(rep_utf8) != std::string::npos, c.rep_utf8) << "without " << c.without;
        EXPECT_EQ(has_csi(out, 'X'), c.ech) << "without " << c.without;
        EXPECT_EQ(has_csi(out, 'K'), c.el) << "without " << c.without;
        if (!c.caps.rep) {
            EXPECT_FALSE(has_csi(out, 'b')) << "without " << c.without;
        }
        // Whatever is left, the screen ends the same: nothing more to send.
        EXPECT_EQ(r.render(after, 1, 1), "") << "without " << c.without;
    }
}

// The cursor's cell is sent in its own colours, foreground too, even where a
// blank would otherwise take only its background: a terminal draws the
// cursor in them.
TEST(TermRenderer, TheCursorCellCarriesItsOwnForeground) {
    CellGrid g = row_grid({});
    TermRenderer r(no_caps);
    (void)r.render(g, 1, 1);
    g = row_grid({{1, "abc", 0x1E}, {4, std::string(77, ' '), 0x17}});
    // The blank under the cursor gets its white, though the terminal already
    // shows it blank in that background.
    EXPECT_EQ(printable(r.render(g, 4, 3)), printable("\r\n\n\x1b[93mabc\x1b[37m \b"));
    // Moved onto a blank sent in bright white at first: that cell again, in
    // the white now current.
    EXPECT_EQ(printable(r.render(g, 10, 3)), printable("\x1b[6C \b"));
    EXPECT_EQ(r.render(g, 10, 3), "");
    // Neither erased nor repeated over: the blanks either side are, the
    // cursor's cell is written in its colours.
    const TerminalCaps erase_only = with_caps(true, true, true, false, false);
    TermRenderer erasing(erase_only);
    (void)erasing.render(row_grid({{1, std::string(80, 'x')}}), 1, 1);
    EXPECT_EQ(printable(erasing.render(row_grid({{30, " ", 0x10}}), 30, 3)),
              printable("\r\n\n\x1b[29X\x1b[30G\x1b[30m \x1b[K\b"));
}

// Frames are bracketed in synchronized output only where the terminal has it.
TEST(TermRenderer, SynchronizedOutputOnlyWhereTheTerminalHasIt) {
    TerminalCaps caps = all_caps;
    caps.sync = true;
    TermRenderer r(caps);
    (void)r.render(row_grid({}), 1, 1);
    EXPECT_EQ(printable(r.render(row_grid({{5, "ok"}}), 1, 1)), printable("\x1b[?2026h\x1b[3;5Hok\x1b[H\x1b[?2026l"));
    TermRenderer plain(all_caps);
    (void)plain.render(row_grid({}), 1, 1);
    EXPECT_EQ(printable(plain.render(row_grid({{5, "ok"}}), 1, 1)), printable("\x1b[3;5Hok\x1b[H"));
}

TEST(TermRenderer, LineDrawingRepeatedInTheShiftedSet) {
    TerminalCaps caps = with_caps(true, true, true, true, false);
    caps.glyphs.utf8 = false;
    TermRenderer r(caps);
    (void)r.render(row_grid({}), 1, 1);
    EXPECT_EQ(printable(r.render(row_grid({{5, repeat("\xC4", 10)}, {15, "ok"}}), 1, 1)),
              printable("\x1b[3;5H\x0eq\x1b[9b\x0fok\x1b[H"));
}

}  // namespace

}  // namespace kav
