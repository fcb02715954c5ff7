// Turning screen frames into the bytes a terminal needs: the SGR tables of
// the colour modes, the glyph tables of the glyph sets, and a renderer that
// sends only what changed. Pure: it returns bytes and never writes them.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/capabilities.hpp"
#include "console/screen.hpp"

namespace kav {

// The SGR parameters (without ESC [ and m) for colour c in a mode.
[[nodiscard]] std::string_view sgr_foreground(ColourMode mode, int colour);
[[nodiscard]] std::string_view sgr_background(ColourMode mode, int colour);

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
// The 16 PC colours as the VGA shows them, by colour number.
extern const std::array<Rgb, 16> vga_palette;

// The Linux console's palette: its 16 entries set to the VGA colours, and
// back to the console's own.
[[nodiscard]] std::string linux_palette_set();
inline constexpr std::string_view linux_palette_reset = "\x1b]R";
// Selects the DEC line-drawing set, or ASCII, as the terminal's G0 set.
inline constexpr std::string_view line_drawing_on = "\x1b(0";
inline constexpr std::string_view line_drawing_off = "\x1b(B";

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

// What puts the terminal back on every way out: ends a frame left half sent,
// resets the colours, the G0 set and the Linux console's palette where they
// were changed, and shows the cursor. At most max_restore_sequence bytes.
[[nodiscard]] std::string restore_sequence(const TerminalCaps& caps);
inline constexpr std::size_t max_restore_sequence = 32;

// The line shown instead of the screen while the terminal is too small for
// it: both sizes, in at most 40 columns.
[[nodiscard]] std::string size_notice(int cols, int rows);

inline constexpr std::string_view sync_begin = "\x1b[?2026h";
inline constexpr std::string_view sync_end = "\x1b[?2026l";

class TermRenderer {
public:
    explicit TermRenderer(const TerminalCaps& caps);
    // For a UTF-8 terminal whose glyphs are all one column wide.
    explicit TermRenderer(ColourMode mode) : TermRenderer(TerminalCaps{.colours = mode}) {}

    [[nodiscard]] const TerminalCaps& caps() const { return caps_; }

    // The terminal's size; any change repaints everything on the next frame.
    void set_size(int cols, int rows);
    [[nodiscard]] bool fits() const { return cols_ >= screen_width && rows_ >= screen_height; }
    // The terminal lost what it showed (resumed, taken over): the next frame
    // clears it and paints every cell.
    void invalidate();
    // Clears the terminal now (setting the Linux console's palette first);
    // the next frame paints every cell.
    [[nodiscard]] std::string clear();
    // What a host sends when it takes the screen over: the clear, and the
    // cursor shown, as the screen's cursor always is.
    [[nodiscard]] std::string take_screen();
    // Something else wrote on these rows (1-based, inclusive) and moved the
    // cursor: their cells are sent again on the next frame.
    void forget_rows(int top, int bottom);

    // The bytes that make the terminal show this frame with its cursor at
    // (cursor_x, cursor_y): only changed cells, wrapped in synchronized
    // output; empty when nothing changed. A terminal too small for the screen
    // gets the size notice instead (once per size).
    [[nodiscard]] std::string render(const CellGrid& cells, int cursor_x, int cursor_y);

    // Cursor move, SGR and ASCII so that text written next shows at (x, y) in attr.
    [[nodiscard]] std::string prepare_text(int x, int y, std::uint8_t attr);

private:
    void move_to(std::string& out, int x, int y);
    // Rewrites the unchanged cells between the cursor and column x of its row
    // when that is shorter than moving over them: a blank between two changed
    // words costs one byte, a cursor move three.
    void bridge_gap(std::string& out, const CellGrid& cells, int x, int y);
    void set_attr(std::string& out, std::uint8_t attr);
    void put_cell(std::string& out, int x, int y, const Cell& cell);
    void select_line_drawing(std::string& out, bool on);

    TerminalCaps caps_;
    GlyphTable glyphs_;
    int cols_ = screen_width;
    int rows_ = screen_height;
    CellGrid shown_{};                    // what the terminal shows, where known
    std::bitset<screen_cells> stale_{};   // cells whose terminal content is unknown
    bool clear_pending_ = true;
    bool notice_shown_ = false;
    std::optional<std::uint8_t> sgr_;     // the terminal's current attribute
    bool line_drawing_ = false;           // the terminal's G0 is the line-drawing set
    bool cursor_known_ = false;
    int cursor_x_ = 1;
    int cursor_y_ = 1;
};

}  // namespace kav
