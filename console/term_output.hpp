// Turning screen frames into the bytes a terminal needs: colour modes and
// their SGR tables, and a renderer that sends only what changed. Pure: it
// returns bytes and never writes them.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace kav {

// How a terminal is told the 16 PC colours. A new mode is a new table in
// term_output.cpp, nothing else.
enum class ColourMode : std::uint8_t { ansi16, indexed256, truecolor };

// The SGR parameters (without ESC [ and m) for colour c in a mode.
[[nodiscard]] std::string_view sgr_foreground(ColourMode mode, int colour);
[[nodiscard]] std::string_view sgr_background(ColourMode mode, int colour);

// The mode a terminal supports, from COLORTERM, TERM and the colour count its
// terminfo entry gives (nullopt when there is none).
[[nodiscard]] ColourMode choose_colour_mode(std::string_view colorterm, std::string_view term,
                                            std::optional<int> terminfo_colours);
// The colours capability of a compiled terminfo entry (the file's bytes).
[[nodiscard]] std::optional<int> terminfo_colours_from(std::string_view entry);

// The line shown instead of the screen while the terminal is too small for it.
[[nodiscard]] std::string size_notice(int cols, int rows);

inline constexpr std::string_view sync_begin = "\x1b[?2026h";
inline constexpr std::string_view sync_end = "\x1b[?2026l";

class TermRenderer {
public:
    explicit TermRenderer(ColourMode mode) : mode_(mode) {}

    [[nodiscard]] ColourMode mode() const { return mode_; }

    // The terminal's size; any change repaints everything on the next frame.
    void set_size(int cols, int rows);
    [[nodiscard]] bool fits() const { return cols_ >= screen_width && rows_ >= screen_height; }
    // The terminal lost what it showed (resumed, taken over): the next frame
    // clears it and paints every cell.
    void invalidate();
    // Clears the terminal now; the next frame paints every cell.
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

    // Cursor move and SGR so that text written next shows at (x, y) in attr.
    [[nodiscard]] std::string prepare_text(int x, int y, std::uint8_t attr);

private:
    void move_to(std::string& out, int x, int y);
    // Rewrites the unchanged cells between the cursor and column x of its row
    // when that is shorter than moving over them: a blank between two changed
    // words costs one byte, a cursor move three.
    void bridge_gap(std::string& out, const CellGrid& cells, int x, int y);
    void set_attr(std::string& out, std::uint8_t attr);
    void put_cell(std::string& out, int x, int y, const Cell& cell);

    ColourMode mode_;
    int cols_ = screen_width;
    int rows_ = screen_height;
    CellGrid shown_{};                    // what the terminal shows, where known
    std::bitset<screen_cells> stale_{};   // cells whose terminal content is unknown
    bool clear_pending_ = true;
    bool notice_shown_ = false;
    std::optional<std::uint8_t> sgr_;     // the terminal's current attribute
    bool cursor_known_ = false;
    int cursor_x_ = 1;
    int cursor_y_ = 1;
};

}  // namespace kav
