// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// What the renderer sends for each colour in each colour mode and for each
// glyph in each glyph set, the palette strings, and what puts the terminal
// back on every way out: tables and strings, no state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/capabilities.hpp"
#include "console/palette.hpp"

namespace kav {

// The SGR parameters (without ESC [ and m) for colour c in a mode.
[[nodiscard]] std::string_view sgr_foreground(ColourMode mode, int colour);
[[nodiscard]] std::string_view sgr_background(ColourMode mode, int colour);

// The Linux console's palette: its 16 entries set to the VGA colours, and
// back to the console's own.
[[nodiscard]] std::string linux_palette_set();
// The same for a terminal that takes palette changes in OSC 4 (xterm's
// form): entries 0-15 set to the VGA colours in one string, ended as the
// terminal ends its answers (BEL or ST); and on the way out a reset, then
// each entry written back as the terminal told it.
[[nodiscard]] std::string osc_palette_set(bool bel = false);
[[nodiscard]] std::string osc_palette_restore(const SavedPalette& saved);
// A terminal that is not UTF-8 has the DEC line-drawing set designated as G1
// once per screen, and shifts to it (SO) and back to G0, ASCII (SI): see
// console/sequences.hpp.

// What a terminal is sent for one code page 437 glyph.
struct GlyphOut {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool line_drawing = false;  // a byte to show in the line-drawing set
    [[nodiscard]] std::string_view text() const { return {bytes.data(), size}; }
};
using GlyphTable = std::array<GlyphOut, 256>;

// Each glyph's form in a glyph set, like the colour tables for colours.
// Without line_drawing, frames take ASCII look-alikes on a terminal that is
// not UTF-8 too, for text that is written without the renderer.
[[nodiscard]] GlyphTable glyph_table(const GlyphSet& set, bool line_drawing = true);

// What puts the terminal back on every way out: resets the colours, the G0
// and G1 sets and the palette where they were changed, and shows the
// cursor. Nothing of synchronized output: a host that left a frame half sent
// ends it (sync_end) before this, and only then. At most max_restore_sequence bytes.
[[nodiscard]] std::string restore_sequence(const TerminalCaps& caps);
inline constexpr std::size_t max_restore_sequence = 512;

}  // namespace kav
