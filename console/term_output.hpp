// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Turning screen frames into the bytes a terminal needs: a renderer that
// sends only what changed, from the colour and glyph tables of
// console/term_tables.hpp. Pure: it returns bytes and never writes them.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/capabilities.hpp"
#include "console/screen.hpp"
#include "console/sequences.hpp"
#include "console/term_tables.hpp"

namespace kav {

// The line shown instead of the screen while the terminal is too small for
// it: both sizes, in at most 40 columns.
[[nodiscard]] std::string size_notice(int cols, int rows);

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
    // Clears the terminal now; the next frame paints every cell.
    [[nodiscard]] std::string clear();
    // What a host sends when it takes the screen over: the palette where it
    // is ours, the clear, and the cursor shown, as the screen's cursor always is.
    [[nodiscard]] std::string take_screen();
    // Something else wrote on these rows (1-based, inclusive) and moved the
    // cursor: their cells are sent again on the next frame.
    void forget_rows(int top, int bottom);

    // The bytes that make the terminal show this frame with its cursor at
    // (cursor_x, cursor_y): only changed cells, wrapped in synchronized
    // output where the terminal has it; empty when nothing changed. The
    // cursor's cell is sent in its own foreground, blank or not, so the
    // cursor shows in the frame's colours. A terminal too small for the screen
    // gets the size notice instead (once per size).
    [[nodiscard]] std::string render(const CellGrid& cells, int cursor_x, int cursor_y);

    // Cursor move, SGR and ASCII so that text written next shows at (x, y) in attr.
    [[nodiscard]] std::string prepare_text(int x, int y, std::uint8_t attr);

private:
    struct Target {
        int x, y;
    };
    void render_row(std::string& out, const CellGrid& cells, int y);
    // Whether the terminal shows cell i as the frame has it.
    [[nodiscard]] bool shows(const CellGrid& cells, std::size_t i) const;
    // The first cell from (x, y) on, in row order, that the terminal does not
    // show as the frame has it; the frame's cursor when there is none.
    [[nodiscard]] Target next_target(const CellGrid& cells, int x, int y) const;
    // The bytes that move the cursor from where it is to (x, y).
    [[nodiscard]] std::string motion(int x, int y) const;
    [[nodiscard]] std::size_t motion_cost_from(int from_x, int from_y, Target to) const;
    void move_to(std::string& out, int x, int y);
    // Gets the cursor to (x, y) on its own row, by rewriting the unchanged
    // cells between when that is shorter than moving over them: a blank
    // between two changed words costs one byte, a cursor move three.
    void go_to(std::string& out, const CellGrid& cells, int x, int y);
    // Blanks from x in one background: written, repeated, erased with ECH or
    // erased to the end of the line, whichever costs least with the move that
    // follows. Returns the column after the last cell it covered.
    int put_blanks(std::string& out, const CellGrid& cells, int x, int y);
    // The run of blanks from x: the last to write, the last to erase, and
    // whether it reaches the last column.
    struct BlankRun {
        int last_written;
        int last_erased;
        bool to_edge;
    };
    enum class BlankWay : std::uint8_t { write, repeat, erase_chars, erase_line };
    [[nodiscard]] BlankRun scan_blanks(const CellGrid& cells, int x, int y) const;
    [[nodiscard]] BlankWay cheapest_way(const CellGrid& cells, int x, int y, const BlankRun& run) const;
    // A run of one glyph in one attribute from x, written or repeated with
    // REP; a repeat never leaves the cursor in the last column.
    int put_run(std::string& out, const CellGrid& cells, int x, int y);
    void set_attr(std::string& out, std::uint8_t attr);
    // The palette where it is ours: sent on taking the screen and again on
    // every repaint after a loss of it (a suspend resets it).
    [[nodiscard]] std::string palette_set() const;
    // Only the background: a blank shows nothing of the foreground or blink.
    void set_background(std::string& out, std::uint8_t attr);
    void put_cell(std::string& out, int x, int y, const Cell& cell);
    void select_line_drawing(std::string& out, const GlyphOut& g);
    void shift_to(std::string& out, bool line_drawing);
    // What the terminal now shows at a cell that was written, in attr.
    void record_sent(const CellGrid& cells, int x, int y, std::uint8_t attr);
    void record_sent(int x, int y, Cell sent);
    void mark_erased(const CellGrid& cells, int from_x, int to_x, int y);
    [[nodiscard]] bool is_cursor_cell(int x, int y) const;

    TerminalCaps caps_;
    GlyphTable glyphs_;
    int cols_ = screen_width;
    int rows_ = screen_height;
    CellGrid shown_{};                   // what the terminal shows, where known
    std::bitset<screen_cells> stale_{};  // cells whose terminal content is unknown
    // Cells whose foreground in the terminal is shown_'s: written, not erased.
    std::bitset<screen_cells> fg_known_{};
    bool clear_pending_ = true;
    bool notice_shown_ = false;
    std::optional<std::uint8_t> sgr_;  // the terminal's current attribute
    bool line_drawing_ = false;        // the terminal has shifted to the line-drawing set
    std::bitset<256> blank_{};         // the glyphs that show as a blank
    Target cursor_goal_{1, 1};         // where this frame leaves the cursor
    bool cursor_known_ = false;
    int cursor_x_ = 1;
    int cursor_y_ = 1;
};

}  // namespace kav
