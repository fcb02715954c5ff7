#include "console/term_output.hpp"

#include <algorithm>
#include <array>

#include "console/cp437.hpp"

namespace kav {

namespace {

struct ColourTable {
    std::array<std::string_view, 16> fg;
    std::array<std::string_view, 8> bg;
};

// Indexed by ColourMode. The 16-colour mode has its own bright foregrounds
// (90-97): bold would change the glyphs, not only their colour.
constexpr std::array<ColourTable, 3> colour_tables = {{
    // ansi16: the terminal's own versions of the colours, in ANSI order.
    {{"30", "34", "32", "36", "31", "35", "33", "37",
      "90", "94", "92", "96", "91", "95", "93", "97"},
     {"40", "44", "42", "46", "41", "45", "43", "47"}},
    // indexed256: the entries of the 6x6x6 cube and grey ramp nearest to the
    // VGA colours; entries 0-15 are left alone as terminals theme them.
    {{"38;5;16", "38;5;19", "38;5;34", "38;5;37", "38;5;124", "38;5;127", "38;5;130", "38;5;248",
      "38;5;240", "38;5;63", "38;5;83", "38;5;87", "38;5;203", "38;5;207", "38;5;227", "38;5;231"},
     {"48;5;16", "48;5;19", "48;5;34", "48;5;37", "48;5;124", "48;5;127", "48;5;130", "48;5;248"}},
    // truecolor: the VGA palette itself.
    {{"38;2;0;0;0", "38;2;0;0;170", "38;2;0;170;0", "38;2;0;170;170",
      "38;2;170;0;0", "38;2;170;0;170", "38;2;170;85;0", "38;2;170;170;170",
      "38;2;85;85;85", "38;2;85;85;255", "38;2;85;255;85", "38;2;85;255;255",
      "38;2;255;85;85", "38;2;255;85;255", "38;2;255;255;85", "38;2;255;255;255"},
     {"48;2;0;0;0", "48;2;0;0;170", "48;2;0;170;0", "48;2;0;170;170",
      "48;2;170;0;0", "48;2;170;0;170", "48;2;170;85;0", "48;2;170;170;170"}},
}};

constexpr std::string_view sgr_blink_on = "5";
constexpr std::string_view sgr_blink_off = "25";
constexpr std::string_view csi = "\x1b[";
// Reset attributes, home, erase the display: erased cells take the terminal's
// default colours, never a stale background.
constexpr std::string_view clear_sequence = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view show_cursor = "\x1b[?25h";

constexpr int colours_needed_for_256 = 256;

// The numbers section of a compiled terminfo entry: legacy 16-bit or 32-bit.
constexpr int terminfo_magic_16 = 0432;
constexpr int terminfo_magic_32 = 01036;
constexpr std::size_t terminfo_header_size = 12;
constexpr int terminfo_colours_index = 13;

const ColourTable& table(ColourMode mode) { return colour_tables[static_cast<std::size_t>(mode)]; }

int fg_of(std::uint8_t attr) { return attr & attr_fg_mask; }
int bg_of(std::uint8_t attr) { return (attr & attr_bg_mask) >> 4; }
bool blink_of(std::uint8_t attr) { return (attr & attr_blink) != 0; }

int index_of(int x, int y) { return (y - 1) * screen_width + (x - 1); }

void append_number(std::string& out, int n) { out += std::to_string(n); }

// ESC [ n letter, with n left out where 1 is the default.
std::string csi_count(int n, char letter) {
    std::string s(csi);
    if (n != 1) append_number(s, n);
    s += letter;
    return s;
}

std::string cursor_position(int x, int y) {
    std::string s(csi);
    if (x != 1 || y != 1) {
        append_number(s, y);
        if (x != 1) {
            s += ';';
            append_number(s, x);
        }
    }
    s += 'H';
    return s;
}

void keep_shorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

// The shortest way along a row from column `from` to column `to`.
std::string horizontal_move(int from, int to) {
    if (from == to) return {};
    std::string best = csi_count(to, 'G');
    if (to == 1) keep_shorter(best, "\r");
    if (to == from - 1) keep_shorter(best, "\b");
    keep_shorter(best, to > from ? csi_count(to - from, 'C') : csi_count(from - to, 'D'));
    return best;
}

std::string vertical_move(int from, int to) {
    if (from == to) return {};
    return to > from ? csi_count(to - from, 'B') : csi_count(from - to, 'A');
}

int read_le(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < width; ++k)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + k])) << (8 * k);
    // Sign-extend: absent capabilities are stored as -1, cancelled as -2.
    if (width == 2) return static_cast<std::int16_t>(v);
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::string_view sgr_foreground(ColourMode mode, int colour) { return table(mode).fg[static_cast<std::size_t>(colour & 15)]; }

std::string_view sgr_background(ColourMode mode, int colour) { return table(mode).bg[static_cast<std::size_t>(colour & 7)]; }

ColourMode choose_colour_mode(std::string_view colorterm, std::string_view term,
                              std::optional<int> terminfo_colours) {
    if (colorterm == "truecolor" || colorterm == "24bit") return ColourMode::truecolor;
    if (term.find("256color") != std::string_view::npos) return ColourMode::indexed256;
    if (terminfo_colours && *terminfo_colours >= colours_needed_for_256) return ColourMode::indexed256;
    return ColourMode::ansi16;
}

std::optional<int> terminfo_colours_from(std::string_view entry) {
    if (entry.size() < terminfo_header_size) return std::nullopt;
    const int magic = read_le(entry, 0, 2);
    std::size_t width = 0;
    if (magic == terminfo_magic_16)
        width = 2;
    else if (magic == terminfo_magic_32)
        width = 4;
    else
        return std::nullopt;
    const int names_size = read_le(entry, 2, 2);
    const int bool_count = read_le(entry, 4, 2);
    const int number_count = read_le(entry, 6, 2);
    if (names_size < 0 || bool_count < 0 || number_count <= terminfo_colours_index) return std::nullopt;
    std::size_t at = terminfo_header_size + static_cast<std::size_t>(names_size) + static_cast<std::size_t>(bool_count);
    at += at % 2;  // numbers start on an even offset
    at += static_cast<std::size_t>(terminfo_colours_index) * width;
    if (at + width > entry.size()) return std::nullopt;
    const int colours = read_le(entry, at, width);
    if (colours < 0) return std::nullopt;
    return colours;
}

std::string size_notice(int cols, int rows) {
    return "kavtor needs a terminal of at least " + std::to_string(screen_width) + " x " +
           std::to_string(screen_height) + "; this one is " + std::to_string(cols) + " x " +
           std::to_string(rows);
}

void TermRenderer::set_size(int cols, int rows) {
    if (cols == cols_ && rows == rows_) return;
    cols_ = cols;
    rows_ = rows;
    notice_shown_ = false;
    invalidate();
}

void TermRenderer::invalidate() { clear_pending_ = true; }

std::string TermRenderer::clear() {
    clear_pending_ = false;
    stale_.set();
    sgr_.reset();
    cursor_known_ = true;
    cursor_x_ = 1;
    cursor_y_ = 1;
    return std::string(clear_sequence);
}

std::string TermRenderer::take_screen() { return clear() + std::string(show_cursor); }

void TermRenderer::forget_rows(int top, int bottom) {
    for (int y = std::max(top, 1); y <= std::min(bottom, screen_height); ++y)
        for (int x = 1; x <= screen_width; ++x) stale_.set(static_cast<std::size_t>(index_of(x, y)));
    cursor_known_ = false;
}

std::string TermRenderer::render(const CellGrid& cells, int cursor_x, int cursor_y) {
    if (!fits()) {
        if (notice_shown_) return {};
        notice_shown_ = true;
        std::string out = clear();
        out += size_notice(cols_, rows_).substr(0, static_cast<std::size_t>(std::max(cols_, 0)));
        // Whatever the notice covered is painted again once the screen fits.
        clear_pending_ = true;
        cursor_known_ = false;
        return out;
    }
    notice_shown_ = false;

    std::string body;
    if (clear_pending_) body = clear();
    for (int y = 1; y <= screen_height; ++y)
        for (int x = 1; x <= screen_width; ++x) {
            const auto i = static_cast<std::size_t>(index_of(x, y));
            if (!stale_[i] && shown_[i] == cells[i]) continue;
            bridge_gap(body, cells, x, y);
            put_cell(body, x, y, cells[i]);
        }
    move_to(body, cursor_x, cursor_y);
    if (body.empty()) return {};
    std::string out;
    out.reserve(body.size() + sync_begin.size() + sync_end.size());
    out += sync_begin;
    out += body;
    out += sync_end;
    return out;
}

std::string TermRenderer::prepare_text(int x, int y, std::uint8_t attr) {
    std::string out;
    move_to(out, x, y);
    set_attr(out, attr);
    return out;
}

void TermRenderer::bridge_gap(std::string& out, const CellGrid& cells, int x, int y) {
    if (!cursor_known_ || cursor_y_ != y || cursor_x_ >= x || !sgr_) return;
    const std::size_t move_cost = horizontal_move(cursor_x_, x).size();
    std::string glyphs;
    for (int gx = cursor_x_; gx < x; ++gx) {
        const auto i = static_cast<std::size_t>(index_of(gx, y));
        // Only cells the terminal already shows as they are, in the current colours.
        if (stale_[i] || shown_[i] != cells[i] || cells[i].attr != *sgr_) return;
        append_cp437_utf8(glyphs, cells[i].ch);
        if (glyphs.size() > move_cost) return;
    }
    out += glyphs;
    cursor_x_ = x;
}

void TermRenderer::put_cell(std::string& out, int x, int y, const Cell& cell) {
    move_to(out, x, y);
    set_attr(out, cell.attr);
    append_cp437_utf8(out, cell.ch);
    const auto i = static_cast<std::size_t>(index_of(x, y));
    shown_[i] = cell;
    stale_.reset(i);
    // After the last column a terminal either wraps or holds a pending wrap:
    // which one is not worth guessing, so the next cell is addressed afresh.
    if (x < screen_width)
        cursor_x_ = x + 1;
    else
        cursor_known_ = false;
}

void TermRenderer::move_to(std::string& out, int x, int y) {
    if (cursor_known_ && cursor_x_ == x && cursor_y_ == y) return;
    std::string best = cursor_position(x, y);
    if (cursor_known_) {
        if (y == cursor_y_ + 1 && x == 1)
            keep_shorter(best, "\r\n");  // the screen's rows are all above the bottom margin
        else
            keep_shorter(best, vertical_move(cursor_y_, y) + horizontal_move(cursor_x_, x));
    }
    out += best;
    cursor_known_ = true;
    cursor_x_ = x;
    cursor_y_ = y;
}

void TermRenderer::set_attr(std::string& out, std::uint8_t attr) {
    if (sgr_ == attr) return;
    const ColourTable& t = table(mode_);
    std::string params;
    auto add = [&params](std::string_view p) {
        if (!params.empty()) params += ';';
        params += p;
    };
    if (!sgr_) {
        // Unknown state: start from a reset so no stray bold or underline stays.
        add("0");
        add(t.fg[static_cast<std::size_t>(fg_of(attr))]);
        add(t.bg[static_cast<std::size_t>(bg_of(attr))]);
        if (blink_of(attr)) add(sgr_blink_on);
    } else {
        const std::uint8_t old = *sgr_;
        if (fg_of(old) != fg_of(attr)) add(t.fg[static_cast<std::size_t>(fg_of(attr))]);
        if (bg_of(old) != bg_of(attr)) add(t.bg[static_cast<std::size_t>(bg_of(attr))]);
        if (blink_of(old) != blink_of(attr)) add(blink_of(attr) ? sgr_blink_on : sgr_blink_off);
    }
    out += csi;
    out += params;
    out += 'm';
    sgr_ = attr;
}

}  // namespace kav
