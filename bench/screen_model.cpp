// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "screen_model.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kav::bench {

namespace {

// Bits of ModelCell::attrs, which sgr sets and clears one at a time in the pen, so bold and
// blinking text has 1 | 2 = 3.
constexpr std::uint8_t attr_bold = 1;
constexpr std::uint8_t attr_blink = 2;
constexpr std::uint8_t attr_reverse = 4;
constexpr std::uint8_t attr_underline = 8;
// Sits just above the 24 bits of an rgb value, so direct black, 0x1000000, stays distinct from
// indexed colour 0 and from the default, -1.
constexpr std::int32_t direct_colour = 0x1000000;

// The DEC special graphics set, for the line drawing a terminal without
// UTF-8 box glyphs gets: 0x60-0x7E.
constexpr std::u32string_view dec_graphics = U"◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";

// An empty field comes out as -1, so callers can tell it from a written 0: ";5" gives {-1, 5}.
// Empty text still gives one field, which is how a bare ESC [ m reaches sgr as a reset. Colons
// separate like semicolons, so 38:5:1 reads as 38;5;1.
std::vector<int> split_params(std::string_view text) {
    std::vector<int> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find_first_of(";:", start), text.size());
        int v = -1;
        if (end > start) std::from_chars(text.data() + start, text.data() + end, v);
        out.push_back(v);
        if (end >= text.size()) break;
        start = end + 1;
    }
    return out;
}

std::string describe(const ModelCell& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "U+%04X fg %d bg %d attrs %u", static_cast<unsigned>(c.glyph), c.fg, c.bg,
                  static_cast<unsigned>(c.attrs));
    return buf;
}

}  // namespace

// Blanks the grid in the default colours, unlike erase, which keeps the pen's background. The pen,
// the saved cursor and the character set stay as they were; ESC c resets the pen itself before
// calling this.
void ScreenModel::clear() {
    cells_.assign(static_cast<std::size_t>(model_cols * model_rows), ModelCell{});
    row_ = col_ = 0;
    pending_wrap_ = false;
}

// Parser state lives in members between calls, so an escape sequence or a UTF-8 character may be
// split over two feeds.
void ScreenModel::feed(std::string_view bytes) {
    for (const char c : bytes) byte(static_cast<unsigned char>(c));
}

// Covers the cells alone: cursor, pen and parser state do not count. Equal grids give equal
// digests, but a match is no proof of equality, since different grids can collide.
std::uint64_t ScreenModel::digest() const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over each cell's fields
    const auto mix = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 1099511628211ull;
    };
    for (const ModelCell& c : cells_) {
        mix(c.glyph);
        // Each colour goes through uint32_t before widening. Otherwise the default, -1, would
        // sign-extend and fill the other colour's half with ones.
        mix(static_cast<std::uint32_t>(c.fg) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.bg)) << 32);
        mix(c.attrs);
    }
    return h;
}

std::string ScreenModel::first_difference(const ScreenModel& got, const ScreenModel& want) {
    // Both grids hold 2000 cells, as clear sizes them and nothing resizes them, so one index
    // serves both. Index 498 is reported as row 498 / 80 + 1 = 7, column 498 % 80 + 1 = 19.
    for (std::size_t i = 0; i < got.cells_.size(); ++i)
        if (got.cells_[i] != want.cells_[i])
            return "row " + std::to_string(i / model_cols + 1) + " column " + std::to_string(i % model_cols + 1) +
                   ": " + describe(got.cells_[i]) + " against " + describe(want.cells_[i]);
    return {};
}

void ScreenModel::byte(unsigned char b) {
    switch (state_) {
        case State::ground: ground(b); return;
        case State::esc:
            // Ground is the default outcome: two-byte escapes, known or not, end here, and only
            // those that go on pick another state below.
            state_ = State::ground;
            if (b == '[') {
                state_ = State::csi;
                params_.clear();
            } else if (b == ']' || b == 'P' || b == '_' || b == '^') {
                state_ = State::string;
            } else if (b == '(') {
                state_ = State::esc_charset;
            } else if (b == '7') {
                saved_row_ = row_;
                saved_col_ = col_;
            } else if (b == '8') {
                row_ = saved_row_;
                col_ = saved_col_;
                pending_wrap_ = false;
            } else if (b == 'c') {
                pen_ = {};
                clear();
            }
            return;
        case State::esc_charset:
            // Any designator but '0', such as the B of ESC ( B, brings plain ASCII back.
            line_drawing_ = b == '0';
            state_ = State::ground;
            return;
        case State::csi:
            if (b >= 0x40 && b <= 0x7E) {
                state_ = State::ground;
                csi(b);
            } else {
                params_ += static_cast<char>(b);
            }
            return;
        case State::string:  // OSC, DCS and the like: to BEL or ST, shown nowhere
            if (b == 0x07) state_ = State::ground;
            // An ESC may begin the terminator ESC \, so the next byte decides; if it is not a
            // backslash, the string goes on.
            if (b == 0x1B) state_ = State::string_esc;
            return;
        case State::string_esc: state_ = b == '\\' ? State::ground : State::string; return;
    }
}

void ScreenModel::ground(unsigned char b) {
    // Each continuation byte adds six bits, and the glyph is drawn once the last arrives: E2 94 80
    // goes 0x2, 0x94, 0x2500.
    if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
        utf8_ = (utf8_ << 6) | (b & 0x3F);
        if (--utf8_left_ == 0) put(utf8_);
        return;
    }
    // Any other byte abandons an unfinished character without drawing it, and is then handled in
    // its own right.
    utf8_left_ = 0;
    if (b == 0x1B) {
        state_ = State::esc;
    } else if (b == '\r') {
        col_ = 0;
        pending_wrap_ = false;
    } else if (b == '\n' || b == 0x0B || b == 0x0C) {
        line_feed();
    } else if (b == '\b') {
        col_ = std::max(0, col_ - 1);
        pending_wrap_ = false;
    } else if (b == 0x0E || b == 0x0F) {
        // Shifts between G0 and G1: the demo uses G0 alone.
    } else if (b >= 0xF0) {
        utf8_ = b & 0x07;
        utf8_left_ = 3;
    } else if (b >= 0xE0) {
        utf8_ = b & 0x0F;
        utf8_left_ = 2;
    } else if (b >= 0xC0) {
        utf8_ = b & 0x1F;
        utf8_left_ = 1;
    } else if (b >= 0x20 && b < 0x7F) {
        // The set starts at 0x60, so q (0x71) takes entry 17, the horizontal line.
        const bool graphic = line_drawing_ && b >= 0x60;
        put(graphic ? dec_graphics[b - 0x60] : static_cast<char32_t>(b));
    }
}

void ScreenModel::put(char32_t glyph) {
    // The wrap owed by a glyph in the last column happens only now, when another glyph follows.
    // Filling the bottom right cell therefore does not scroll the screen, and a CR or cursor move
    // in between cancels the wrap.
    if (pending_wrap_) {
        col_ = 0;
        line_feed();
    }
    ModelCell c = pen_;
    c.glyph = glyph;
    // A blank shows its background alone, as an erased cell does: its
    // foreground, bold and blink are not seen.
    if (glyph == U' ' && (c.attrs & (attr_reverse | attr_underline)) == 0) {
        c.fg = -1;
        c.attrs = 0;
    }
    cells_[static_cast<std::size_t>(row_ * model_cols + col_)] = c;
    // Kept for REP, which repeats the glyph but takes the pen as it is by then.
    last_ = glyph;
    if (col_ == model_cols - 1)
        pending_wrap_ = true;
    else
        ++col_;
}

// Keeps the column; put sets it to 0 itself when it wraps. On the bottom row the grid moves up a
// line instead, losing the top one, and the new line takes the pen's background.
void ScreenModel::line_feed() {
    pending_wrap_ = false;
    if (row_ < model_rows - 1) {
        ++row_;
        return;
    }
    std::move(cells_.begin() + model_cols, cells_.end(), cells_.begin());
    std::fill(cells_.end() - model_cols, cells_.end(), ModelCell{.bg = pen_.bg});
}

// Leaves the cursor where it is. Erased cells equal what put stores for a plain blank, so both
// ways of blanking compare equal.
void ScreenModel::erase(int from, int to) {
    for (int i = std::max(0, from); i < std::min(to, model_cols * model_rows); ++i)
        cells_[static_cast<std::size_t>(i)] = ModelCell{.bg = pen_.bg};
}

// A missing, empty or zero parameter gives the default, so ESC [ C and ESC [ 0 C both move one
// column.
int ScreenModel::param(std::size_t i, int otherwise) const {
    const std::vector<int> p = split_params(params_);
    return i < p.size() && p[i] > 0 ? p[i] : otherwise;
}

void ScreenModel::csi(unsigned char final_byte) {
    const bool is_private = !params_.empty() && (params_[0] == '?' || params_[0] == '>' || params_[0] == '=');
    const bool has_intermediate = params_.find_first_of(" !\"#$%&'*+,-./") != std::string::npos;
    if (has_intermediate) return;  // DECRQM, DECSCUSR and the like change no cell
    // Private sequences must stop here, or their final byte would be taken for the ordinary
    // command: ESC [ > c would be answered like ESC [ c.
    if (is_private) {
        if (final_byte == 'h' || final_byte == 'l') {
            if (params_ == "?1049" || params_ == "?47" || params_ == "?1047") clear();
            if (params_ == "?2026" && final_byte == 'l' && frame_end_) frame_end_();
        }
        return;
    }
    const int here = row_ * model_cols + col_;
    // Takes zero-based positions, while the sequences count from 1, hence the - 1 in the absolute
    // moves. Moves past an edge stop at it.
    const auto move_to = [&](int row, int col) {
        row_ = std::clamp(row, 0, model_rows - 1);
        col_ = std::clamp(col, 0, model_cols - 1);
        pending_wrap_ = false;
    };
    switch (final_byte) {
        case 'H':
        case 'f': move_to(param(0, 1) - 1, param(1, 1) - 1); break;
        case 'A': move_to(row_ - param(0, 1), col_); break;
        case 'B': move_to(row_ + param(0, 1), col_); break;
        case 'C': move_to(row_, col_ + param(0, 1)); break;
        case 'D': move_to(row_, col_ - param(0, 1)); break;
        case 'G':
        case '`': move_to(row_, param(0, 1) - 1); break;
        case 'd': move_to(param(0, 1) - 1, col_); break;
        case 'J': {
            const int mode = param(0, 0);
            if (mode == 0) erase(here, model_cols * model_rows);
            // The cell under the cursor is erased too, and erase excludes its upper end, hence
            // here + 1.
            if (mode == 1) erase(0, here + 1);
            if (mode == 2 || mode == 3) {
                erase(0, model_cols * model_rows);
                cleared_after_query_ = true;
            }
            break;
        }
        case 'K': {
            const int mode = param(0, 0);
            const int line = row_ * model_cols;
            if (mode == 0) erase(here, line + model_cols);
            if (mode == 1) erase(line, here + 1);
            if (mode == 2) erase(line, line + model_cols);
            break;
        }
        // Capped at the line's end, since the grid is one run of cells: a count of 200 with col_
        // at 70 erases 10.
        case 'X': erase(here, here + std::min(param(0, 1), model_cols - col_)); break;
        case 'b':
            // Going through put gives the repeats the same wrapping and scrolling as typed glyphs.
            for (int n = param(0, 1); n > 0; --n) put(last_);
            break;
        case 'm': sgr(); break;
        case 'n':
            if (param(0, 0) == 6) {
                // While a wrap is pending col_ is still 79, so the answer is column 80.
                if (reply_) reply_("\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(col_ + 1) + "R");
                if (frame_end_) frame_end_();
                // Set after both callbacks, so a frame-end callback that reads
                // cleared_after_query() learns about the stretch since the previous query, not
                // this one.
                queried_ = true;
                cleared_after_query_ = false;
            } else if (reply_ && param(0, 0) == 5)
                reply_("\x1b[0n");
            break;
        case 'c':
            if (reply_ && param(0, 0) == 0) reply_("\x1b[?1;2c");  // a VT100 with advanced video
            break;
        default: break;
    }
}

void ScreenModel::sgr() {
    const std::vector<int> p = split_params(params_);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int v = std::max(p[i], 0);
        // Steps i over the parameters it uses, or they would be read as codes of their own: the 5
        // and 4 of 48;5;4 would turn on blink and underline.
        const auto extended = [&](std::int32_t& colour) {
            if (i + 2 < p.size() && p[i + 1] == 5) {
                colour = std::clamp(p[i + 2], 0, 255);
                i += 2;
            } else if (i + 4 < p.size() && p[i + 1] == 2) {
                // 38;2;255;0;16 becomes 0x1FF0010.
                colour = direct_colour | (std::clamp(p[i + 2], 0, 255) << 16) | (std::clamp(p[i + 3], 0, 255) << 8) |
                         std::clamp(p[i + 4], 0, 255);
                i += 4;
            }
        };
        // Codes apply from left to right, so 0;31 resets and then colours. The bright ranges map
        // to 8-15, making 91 the same colour as 38;5;9, and bold never alters the colour number.
        if (v == 0)
            pen_ = {};
        else if (v == 1)
            pen_.attrs |= attr_bold;
        else if (v == 22)
            pen_.attrs &= static_cast<std::uint8_t>(~attr_bold);
        else if (v == 4)
            pen_.attrs |= attr_underline;
        else if (v == 24)
            pen_.attrs &= static_cast<std::uint8_t>(~attr_underline);
        else if (v == 5 || v == 6)
            pen_.attrs |= attr_blink;
        else if (v == 25)
            pen_.attrs &= static_cast<std::uint8_t>(~attr_blink);
        else if (v == 7)
            pen_.attrs |= attr_reverse;
        else if (v == 27)
            pen_.attrs &= static_cast<std::uint8_t>(~attr_reverse);
        else if (v >= 30 && v <= 37)
            pen_.fg = v - 30;
        else if (v >= 40 && v <= 47)
            pen_.bg = v - 40;
        else if (v >= 90 && v <= 97)
            pen_.fg = v - 90 + 8;
        else if (v >= 100 && v <= 107)
            pen_.bg = v - 100 + 8;
        else if (v == 39)
            pen_.fg = -1;
        else if (v == 49)
            pen_.bg = -1;
        else if (v == 38)
            extended(pen_.fg);
        else if (v == 48)
            extended(pen_.bg);
    }
}

}  // namespace kav::bench
