// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/term_tables.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "console/cp437.hpp"
#include "console/sequences.hpp"

namespace kav {

namespace {

struct ColourTable {
    std::array<std::string_view, 16> fg;
    std::array<std::string_view, 8> bg;
};

// Indexed by ColourMode, but for 24-bit colour (below). The 16-colour mode
// has its own bright foregrounds (90-97): bold would change the glyphs, not
// only their colour.
// clang-format off
constexpr std::array<ColourTable, 3> colour_tables = {{
    // ansi16: the terminal's own versions of the colours, in ANSI order.
    {{"30", "34", "32", "36", "31", "35", "33", "37",
      "90", "94", "92", "96", "91", "95", "93", "97"},
     {"40", "44", "42", "46", "41", "45", "43", "47"}},
    // linux16: the console shows 90-97 by setting its intensity, which a
    // plain 30-37 keeps: the dim colours cancel it (22) themselves.
    {{"22;30", "22;34", "22;32", "22;36", "22;31", "22;35", "22;33", "22;37",
      "90", "94", "92", "96", "91", "95", "93", "97"},
     {"40", "44", "42", "46", "41", "45", "43", "47"}},
    // indexed256: the entries of the 6x6x6 cube and grey ramp nearest to the
    // VGA colours; entries 0-15 are left alone as terminals theme them.
    {{"38;5;16", "38;5;19", "38;5;34", "38;5;37", "38;5;124", "38;5;127", "38;5;130", "38;5;248",
      "38;5;240", "38;5;63", "38;5;83", "38;5;87", "38;5;203", "38;5;207", "38;5;227", "38;5;231"},
     {"48;5;16", "48;5;19", "48;5;34", "48;5;37", "48;5;124", "48;5;127", "48;5;130", "48;5;248"}},
}};
// clang-format on

// truecolor: the VGA palette itself, its codes made once from it.
class DirectColourTable {
public:
    DirectColourTable() {
        for (std::size_t c = 0; c < fg_.size(); ++c) {
            const Rgb rgb = vga_palette[c];
            const std::string values =
                std::to_string(rgb.r) + ";" + std::to_string(rgb.g) + ";" + std::to_string(rgb.b);
            fg_[c] = "38;2;" + values;
            if (c < bg_.size()) bg_[c] = "48;2;" + values;
        }
        for (std::size_t c = 0; c < fg_.size(); ++c) table_.fg[c] = fg_[c];
        for (std::size_t c = 0; c < bg_.size(); ++c) table_.bg[c] = bg_[c];
    }
    DirectColourTable(const DirectColourTable&) = delete;
    DirectColourTable& operator=(const DirectColourTable&) = delete;
    [[nodiscard]] const ColourTable& table() const { return table_; }

private:
    std::array<std::string, 16> fg_;
    std::array<std::string, 8> bg_;
    ColourTable table_{};
};

// A look-alike from ASCII for each glyph, for terminals that cannot show the
// glyph in one column. Codes 0x20-0x7E are themselves.
constexpr std::string_view lookalikes_low = " oo****oooo*****><|!PS-|^v><L-^v";  // 0x00-0x1F
constexpr char lookalike_house = '^';                                            // 0x7F
constexpr std::string_view lookalikes_high =                                     // 0x80-0xFF
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_##\""
    "aBGnEoutOOOd8oen"
    "=+><()/~o..vn2* ";
// The line-drawing byte for each frame glyph 0xB3-0xDA: the set has single
// lines only, so a double line shows as the single one it joins like.
constexpr std::uint8_t first_frame_glyph = 0xB3;
constexpr std::string_view line_drawing_frames = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";

static_assert(lookalikes_low.size() == 0x20 && lookalikes_high.size() == 0x80);
static_assert(line_drawing_frames.size() == 0xDA - first_frame_glyph + 1);

char ascii_lookalike(std::uint8_t code) {
    if (code < 0x20) return lookalikes_low[code];
    if (code < 0x7F) return static_cast<char>(code);
    if (code == 0x7F) return lookalike_house;
    return lookalikes_high[code - 0x80u];
}

GlyphOut ascii_glyph(char c, bool line_drawing = false) {
    GlyphOut g;
    g.bytes[0] = c;
    g.size = 1;
    g.line_drawing = line_drawing;
    return g;
}

GlyphOut utf8_glyph(std::uint8_t code) {
    std::string s;
    append_cp437_utf8(s, code);
    GlyphOut g;
    std::copy(s.begin(), s.end(), g.bytes.begin());
    g.size = static_cast<std::uint8_t>(s.size());
    return g;
}

const ColourTable& table(ColourMode mode) {
    if (mode == ColourMode::truecolor) {
        static const DirectColourTable direct;
        return direct.table();
    }
    return colour_tables[static_cast<std::size_t>(mode)];
}

// How an OSC string ends: as the terminal ended its answers, BEL or ST.
std::string_view osc_end(bool bel_ended) { return bel_ended ? bel_terminator : string_terminator; }
}  // namespace

std::string_view sgr_foreground(ColourMode mode, int colour) {
    return table(mode).fg[static_cast<std::size_t>(colour & 15)];
}

std::string_view sgr_background(ColourMode mode, int colour) {
    return table(mode).bg[static_cast<std::size_t>(colour & 7)];
}

std::string linux_palette_set() {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    // ESC ] P, the entry (in ANSI order) and rrggbb, all as one hex digit each.
    for (std::size_t entry = 0; entry < pc_colour_of_ansi.size(); ++entry) {
        const Rgb c = vga_palette[static_cast<std::size_t>(pc_colour_of_ansi[entry])];
        out += linux_palette_entry;
        out += hex[entry];
        for (const std::uint8_t v : {c.r, c.g, c.b}) {
            out += hex[v >> 4];
            out += hex[v & 15];
        }
    }
    return out;
}

std::string osc_palette_set(bool bel) {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string out(osc_palette_start);
    // ;entry;rgb:rr/gg/bb for each entry, in ANSI order.
    for (std::size_t entry = 0; entry < pc_colour_of_ansi.size(); ++entry) {
        const Rgb c = vga_palette[static_cast<std::size_t>(pc_colour_of_ansi[entry])];
        out += ';' + std::to_string(entry) + ";rgb:";
        const std::array<std::uint8_t, 3> rgb = {c.r, c.g, c.b};
        for (std::size_t k = 0; k < rgb.size(); ++k) {
            if (k > 0) out += '/';
            out += hex[rgb[k] >> 4];
            out += hex[rgb[k] & 15];
        }
    }
    out += osc_end(bel);
    return out;
}

std::string osc_palette_restore(const SavedPalette& saved) {
    // The reset first, for a terminal that knows it; then each entry as it
    // was told, which is what a terminal without the reset needs, and what
    // keeps a palette its user had changed.
    std::string out(osc_palette_reset_start);
    out += osc_end(saved.bel);
    out += osc_palette_start;
    for (std::size_t entry = 0; entry < saved.entries.size(); ++entry) {
        if (saved.entries[entry].empty()) continue;
        out += ';' + std::to_string(entry) + ';';
        out += saved.entries[entry];
    }
    out += osc_end(saved.bel);
    return out;
}

GlyphTable glyph_table(const GlyphSet& set, bool line_drawing) {
    GlyphTable t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        const auto code = static_cast<std::uint8_t>(k);
        const GlyphGroup group = glyph_group(code);
        if (!set.utf8) {
            if (line_drawing && group == GlyphGroup::box)
                t[k] = ascii_glyph(line_drawing_frames[code - first_frame_glyph], true);
            else
                t[k] = ascii_glyph(ascii_lookalike(code));
        } else if (group != GlyphGroup::none && set.lookalikes.test(static_cast<std::size_t>(group))) {
            t[k] = ascii_glyph(ascii_lookalike(code));
        } else {
            t[k] = utf8_glyph(code);
        }
    }
    return t;
}

std::string restore_sequence(const TerminalCaps& caps) {
    constexpr std::string_view reset_colours = sgr_reset;
    // Each told entry is at most ";15;rgb:" and three parts of four digits.
    constexpr std::size_t max_entry = 8 + 3 * 4 + 2;
    static_assert(reset_colours.size() + charsets_reset.size() + linux_palette_reset.size() + 2 * (4 + 2) + 4 +
                      palette_entries * max_entry + show_cursor.size() <=
                  max_restore_sequence);
    std::string out(reset_colours);
    if (!caps.glyphs.utf8) out += charsets_reset;
    if (caps.linux_palette) out += linux_palette_reset;
    if (caps.osc_palette) out += osc_palette_restore(caps.saved_palette);
    out += show_cursor;
    return out;
}

}  // namespace kav
