// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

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
// clang-format off
constexpr std::array<ColourTable, 4> colour_tables = {{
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
    // truecolor: the VGA palette itself.
    {{"38;2;0;0;0", "38;2;0;0;170", "38;2;0;170;0", "38;2;0;170;170",
      "38;2;170;0;0", "38;2;170;0;170", "38;2;170;85;0", "38;2;170;170;170",
      "38;2;85;85;85", "38;2;85;85;255", "38;2;85;255;85", "38;2;85;255;255",
      "38;2;255;85;85", "38;2;255;85;255", "38;2;255;255;85", "38;2;255;255;255"},
     {"48;2;0;0;0", "48;2;0;0;170", "48;2;0;170;0", "48;2;0;170;170",
      "48;2;170;0;0", "48;2;170;0;170", "48;2;170;85;0", "48;2;170;170;170"}},
}};
// clang-format on

constexpr std::string_view sgr_blink_on = "5";
constexpr std::string_view sgr_blink_off = "25";
constexpr std::string_view csi = "\x1b[";
// Reset attributes, home, erase the display: erased cells take the terminal's
// default colours, never a stale background.
constexpr std::string_view clear_sequence = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view show_cursor = "\x1b[?25h";
constexpr std::string_view erase_line = "\x1b[K";
// The last column a repeat (REP) may reach: it never leaves the cursor in the
// last column, where terminals differ on what the next glyph does (libvterm
// wraps it to the next row); the cells after it are written out.
constexpr int last_repeated_column = screen_width - 2;
// Blanks that already show, rewritten inside a run of blanks to send rather
// than stepped over: a move costs at least three bytes.
constexpr int max_rewritten_gap = 3;

// The colour number at each index of the ANSI colour order.
constexpr std::array<int, 16> pc_colour_of_ansi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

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

// The shortest way up or down a column: relative, or to the row itself (VPA).
std::string vertical_move(int from, int to) {
    if (from == to) return {};
    std::string best = to > from ? csi_count(to - from, 'B') : csi_count(from - to, 'A');
    keep_shorter(best, csi_count(to, 'd'));
    return best;
}

// A line feed may or may not bring a carriage return with it (the terminal's
// output processing decides), so after line feeds the column is set afresh.
constexpr int max_line_feeds = 2;

// The bytes that take a cursor at (from_x, from_y), or somewhere unknown,
// to (to_x, to_y), fewest first.
std::string motion_between(bool known, int from_x, int from_y, int to_x, int to_y) {
    if (known && from_x == to_x && from_y == to_y) return {};
    std::string best = cursor_position(to_x, to_y);
    if (!known) return best;
    keep_shorter(best, vertical_move(from_y, to_y) + horizontal_move(from_x, to_x));
    if (to_y > from_y && to_y - from_y <= max_line_feeds) {
        const std::string feeds(static_cast<std::size_t>(to_y - from_y), '\n');
        keep_shorter(best, to_x == 1 ? "\r" + feeds : feeds + csi_count(to_x, 'G'));
    }
    return best;
}

// A glyph sent without regard to which of G0 (ASCII) and G1 (line drawing)
// is in use: only the blank. Line-drawing sets differ beyond the DEC one's
// 0x5F-0x7E (some replace letters as well), so every other glyph goes in the
// set it belongs to.
bool shift_free(const GlyphOut& g) { return g.size == 1 && !g.line_drawing && g.bytes[0] == ' '; }

// How an OSC string ends: as the terminal ended its answers, BEL or ST.
std::string_view osc_end(bool bel) { return bel ? "\a" : "\x1b\\"; }

}  // namespace

std::string_view sgr_foreground(ColourMode mode, int colour) {
    return table(mode).fg[static_cast<std::size_t>(colour & 15)];
}

std::string_view sgr_background(ColourMode mode, int colour) {
    return table(mode).bg[static_cast<std::size_t>(colour & 7)];
}

// clang-format off
const std::array<Rgb, 16> vga_palette = {{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255}, {255, 85, 85}, {255, 85, 255}, {255, 255, 85},
    {255, 255, 255},
}};
// clang-format on

std::string linux_palette_set() {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    // ESC ] P, the entry (in ANSI order) and rrggbb, all as one hex digit each.
    for (std::size_t entry = 0; entry < pc_colour_of_ansi.size(); ++entry) {
        const Rgb c = vga_palette[static_cast<std::size_t>(pc_colour_of_ansi[entry])];
        out += "\x1b]P";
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
    std::string out = "\x1b]4";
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
    std::string out = "\x1b]104";
    out += osc_end(saved.bel);
    out += "\x1b]4";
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
    constexpr std::string_view reset_colours = "\x1b[0m";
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

namespace {

std::string size_text(int cols, int rows) { return std::to_string(cols) + " x " + std::to_string(rows); }

// The notice's parts, which a narrow terminal shows on lines of their own
// rather than cut a size in two.
std::array<std::string, 4> size_notice_parts(int cols, int rows) {
    return {"kavtor needs", size_text(screen_width, screen_height) + ";", "this is", size_text(cols, rows)};
}

// The notice as it goes to a terminal of cols x rows: on one line where it
// fits (it takes at most 40 columns), otherwise broken between its parts
// onto as many lines as there are rows.
std::string size_notice_for(int cols, int rows) {
    std::string out;
    std::string line;
    int lines = 1;
    for (const std::string& part : size_notice_parts(cols, rows)) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + part.size()) > cols) {
            if (++lines > rows) return out + line;
            out += line + "\r\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += part;
    }
    return out + line;
}

}  // namespace

std::string size_notice(int cols, int rows) {
    const auto parts = size_notice_parts(cols, rows);
    return parts[0] + " " + parts[1] + " " + parts[2] + " " + parts[3];
}

TermRenderer::TermRenderer(const TerminalCaps& caps) : caps_(caps), glyphs_(glyph_table(caps.glyphs)) {
    for (std::size_t k = 0; k < glyphs_.size(); ++k) blank_[k] = glyphs_[k].text() == " ";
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
    std::string out(clear_sequence);
    if (!caps_.glyphs.utf8) {
        out += line_drawing_designate;
        out += line_drawing_off;
        line_drawing_ = false;
    }
    return out;
}

// The palette goes with taking the screen and with every repaint after a loss
// of it (a suspend resets it), not with the clears in between.
std::string TermRenderer::palette_set() const {
    std::string out;
    if (caps_.linux_palette) out += linux_palette_set();
    if (caps_.osc_palette) out += osc_palette_set(caps_.saved_palette.bel);
    return out;
}

std::string TermRenderer::take_screen() {
    std::string out = palette_set();
    out += clear();
    out += show_cursor;
    return out;
}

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
        out += size_notice_for(cols_, rows_);
        // Whatever the notice covered is painted again once the screen fits.
        clear_pending_ = true;
        cursor_known_ = false;
        return out;
    }
    notice_shown_ = false;

    std::string body;
    if (clear_pending_) {
        body += palette_set();
        body += clear();
    }
    cursor_goal_ = {cursor_x, cursor_y};
    for (int y = 1; y <= screen_height; ++y) render_row(body, cells, y);
    move_to(body, cursor_x, cursor_y);
    if (body.empty() || !caps_.sync) return body;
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
    shift_to(out, false);
    return out;
}

void TermRenderer::render_row(std::string& out, const CellGrid& cells, int y) {
    for (int x = 1; x <= screen_width;) {
        const auto i = static_cast<std::size_t>(index_of(x, y));
        if (shows(cells, i)) {
            ++x;
            continue;
        }
        go_to(out, cells, x, y);
        x = blank_[cells[i].ch] && !is_cursor_cell(x, y) ? put_blanks(out, cells, x, y) : put_run(out, cells, x, y);
    }
}

bool TermRenderer::shows(const CellGrid& cells, std::size_t i) const {
    if (stale_[i]) return false;
    const Cell& seen = shown_[i];
    const Cell& want = cells[i];
    if (seen == want) return true;
    // A blank shows only its background, but the cursor's cell its
    // foreground too: the terminal draws the cursor in it.
    if (is_cursor_cell(static_cast<int>(i % screen_width) + 1, static_cast<int>(i / screen_width) + 1))
        return blank_[seen.ch] && blank_[want.ch] && fg_known_[i] && fg_of(seen.attr) == fg_of(want.attr) &&
               bg_of(seen.attr) == bg_of(want.attr);
    return blank_[seen.ch] && blank_[want.ch] && bg_of(seen.attr) == bg_of(want.attr);
}

TermRenderer::Target TermRenderer::next_target(const CellGrid& cells, int x, int y) const {
    for (auto i = static_cast<std::size_t>(index_of(x, y)); i < cells.size(); ++i)
        if (!shows(cells, i)) return {static_cast<int>(i % screen_width) + 1, static_cast<int>(i / screen_width) + 1};
    return cursor_goal_;
}

std::string TermRenderer::motion(int x, int y) const {
    return motion_between(cursor_known_, cursor_x_, cursor_y_, x, y);
}

std::size_t TermRenderer::motion_cost_from(int from_x, int from_y, Target to) const {
    // After the last column the position is not known (see put_cell).
    const bool known = from_x <= screen_width;
    return motion_between(known, from_x, from_y, to.x, to.y).size();
}

void TermRenderer::go_to(std::string& out, const CellGrid& cells, int x, int y) {
    if (cursor_known_ && cursor_y_ == y && cursor_x_ < x && sgr_) {
        const std::size_t move_cost = motion(x, y).size();
        std::string glyphs;
        bool bridged = true;
        for (int gx = cursor_x_; gx < x && bridged; ++gx) {
            const auto i = static_cast<std::size_t>(index_of(gx, y));
            // Only cells the terminal already shows as they are, and would
            // show the same again in the current colours and character set.
            const Cell& cell = cells[i];
            const GlyphOut& g = glyphs_[cell.ch];
            const bool only_background = blank_[cell.ch] && !is_cursor_cell(gx, y);
            const bool same_colours = only_background ? bg_of(cell.attr) == bg_of(*sgr_) : cell.attr == *sgr_;
            bridged = shows(cells, i) && same_colours && (g.line_drawing == line_drawing_ || shift_free(g));
            glyphs += g.text();
            bridged = bridged && glyphs.size() <= move_cost;
        }
        if (bridged) {
            out += glyphs;
            // The blanks now carry the current foreground.
            for (int gx = cursor_x_; gx < x; ++gx) record_sent(cells, gx, y, *sgr_);
            cursor_x_ = x;
            return;
        }
    }
    move_to(out, x, y);
}

int TermRenderer::put_blanks(std::string& out, const CellGrid& cells, int x, int y) {
    const std::uint8_t attr = cells[static_cast<std::size_t>(index_of(x, y))].attr;
    // The cursor's cell is not one of them: it goes with its foreground.
    auto blank_here = [&](int cx) {
        const Cell& c = cells[static_cast<std::size_t>(index_of(cx, y))];
        return blank_[c.ch] && bg_of(c.attr) == bg_of(attr) && !is_cursor_cell(cx, y);
    };
    auto to_send = [&](int cx) { return !shows(cells, static_cast<std::size_t>(index_of(cx, y))); };
    // The last blank to send in this background from x: for writing, before
    // a gap that a move skips for less; for ECH, whose count costs nothing
    // per cell, anywhere in the run.
    int last_written = x;
    int last_erased = x;
    bool to_edge = true;
    for (int cx = x + 1, gap = 0; cx <= screen_width; ++cx) {
        if (!blank_here(cx)) {
            to_edge = false;
            break;
        }
        if (to_send(cx)) {
            last_erased = cx;
            if (gap <= max_rewritten_gap) last_written = cx;
            gap = 0;
        } else {
            ++gap;
        }
    }
    auto after = [&](int last) {
        return last < screen_width ? next_target(cells, last + 1, y) : next_target(cells, 1, y + 1);
    };
    const std::size_t move_on = motion_cost_from(last_written + 1, y, after(last_written));
    const int written = last_written - x + 1;
    const int erased = last_erased - x + 1;

    enum class Way : std::uint8_t { write, repeat, erase_chars, erase_line };
    Way way = Way::write;
    std::size_t best = static_cast<std::size_t>(written) + move_on;
    auto consider = [&](bool possible, Way w, std::size_t cost) {
        if (possible && cost < best) {
            way = w;
            best = cost;
        }
    };
    // A repeat stops short of the last column (see last_repeated_column):
    // the blanks after it are written.
    const int repeated = std::min(last_written, last_repeated_column) - x;
    const auto written_after = static_cast<std::size_t>(written - 1 - repeated);
    consider(caps_.rep && repeated >= 1, Way::repeat, 1 + csi_count(repeated, 'b').size() + written_after + move_on);
    // The last column is the terminal's too where it is exactly as wide.
    const bool edge_is_ours = cols_ == screen_width;
    consider(caps_.bce && caps_.ech && (caps_.erase_to_edge || !edge_is_ours || last_erased < screen_width),
             Way::erase_chars, csi_count(erased, 'X').size() + motion_cost_from(x, y, after(last_erased)));
    // To the end of the terminal's line: only where that is the screen's.
    consider(caps_.bce && caps_.el && caps_.erase_to_edge && to_edge && edge_is_ours, Way::erase_line,
             erase_line.size() + motion_cost_from(x, y, after(screen_width)));

    set_background(out, attr);
    int last = last_written;
    switch (way) {
        case Way::write: out.append(static_cast<std::size_t>(written), ' '); break;
        case Way::repeat:
            out += ' ';
            out += csi_count(repeated, 'b');
            out.append(written_after, ' ');
            break;
        case Way::erase_chars:
            out += csi_count(erased, 'X');
            last = last_erased;
            break;
        case Way::erase_line:
            out += erase_line;
            last = screen_width;
            break;
    }
    if (way == Way::write || way == Way::repeat) {
        for (int cx = x; cx <= last; ++cx) record_sent(cells, cx, y, *sgr_);
        // After the last column a terminal either wraps or holds a pending
        // wrap: the next cell is addressed afresh.
        if (last < screen_width)
            cursor_x_ = last + 1;
        else
            cursor_known_ = false;
    } else {
        mark_erased(cells, x, last, y);
    }
    return last + 1;
}

int TermRenderer::put_run(std::string& out, const CellGrid& cells, int x, int y) {
    const Cell cell = cells[static_cast<std::size_t>(index_of(x, y))];
    const GlyphOut& g = glyphs_[cell.ch];
    put_cell(out, x, y, cell);
    if (!caps_.rep || (g.size != 1 && !caps_.rep_utf8)) return x + 1;
    int last = x;
    // Never up to the last column (see last_repeated_column).
    for (int end = x + 1; end <= last_repeated_column; ++end) {
        const auto i = static_cast<std::size_t>(index_of(end, y));
        if (cells[i] != cell) break;
        if (!shows(cells, i)) last = end;
    }
    const int count = last - x;
    const std::string repeat = csi_count(count, 'b');
    if (count < 1 || repeat.size() >= static_cast<std::size_t>(count) * g.size) return x + 1;
    out += repeat;
    for (int cx = x + 1; cx <= last; ++cx) record_sent(cells, cx, y, cell.attr);
    if (last < screen_width)
        cursor_x_ = last + 1;
    else
        cursor_known_ = false;
    return last + 1;
}

void TermRenderer::record_sent(const CellGrid& cells, int x, int y, std::uint8_t attr) {
    record_sent(x, y, {cells[static_cast<std::size_t>(index_of(x, y))].ch, attr});
}

void TermRenderer::record_sent(int x, int y, Cell sent) {
    const auto i = static_cast<std::size_t>(index_of(x, y));
    shown_[i] = sent;
    stale_.reset(i);
    fg_known_.set(i);
}

void TermRenderer::mark_erased(const CellGrid& cells, int from_x, int to_x, int y) {
    for (int x = from_x; x <= to_x; ++x) {
        const auto i = static_cast<std::size_t>(index_of(x, y));
        shown_[i] = cells[i];
        stale_.reset(i);
        // Erased cells take the background; what foreground the terminal
        // keeps in them is its own affair.
        fg_known_.reset(i);
    }
}

bool TermRenderer::is_cursor_cell(int x, int y) const { return x == cursor_goal_.x && y == cursor_goal_.y; }

void TermRenderer::put_cell(std::string& out, int x, int y, const Cell& cell) {
    move_to(out, x, y);
    const GlyphOut& g = glyphs_[cell.ch];
    if (blank_[cell.ch] && !is_cursor_cell(x, y))
        set_background(out, cell.attr);
    else
        set_attr(out, cell.attr);
    select_line_drawing(out, g);
    out += g.text();
    // A blank carries the foreground that was current.
    record_sent(x, y, {cell.ch, *sgr_});
    // After the last column a terminal either wraps or holds a pending wrap:
    // which one is not worth guessing, so the next cell is addressed afresh.
    if (x < screen_width)
        cursor_x_ = x + 1;
    else
        cursor_known_ = false;
}

void TermRenderer::move_to(std::string& out, int x, int y) {
    out += motion(x, y);
    cursor_known_ = true;
    cursor_x_ = x;
    cursor_y_ = y;
}

void TermRenderer::set_background(std::string& out, std::uint8_t attr) {
    if (!sgr_) {
        set_attr(out, attr);
        return;
    }
    const auto keep = static_cast<std::uint8_t>(*sgr_ & ~attr_bg_mask);
    set_attr(out, static_cast<std::uint8_t>(keep | (attr & attr_bg_mask)));
}

void TermRenderer::set_attr(std::string& out, std::uint8_t attr) {
    if (sgr_ == attr) return;
    const ColourTable& t = table(caps_.colours);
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

void TermRenderer::select_line_drawing(std::string& out, const GlyphOut& g) {
    if (!shift_free(g)) shift_to(out, g.line_drawing);
}

void TermRenderer::shift_to(std::string& out, bool line_drawing) {
    if (line_drawing_ == line_drawing) return;
    out += line_drawing ? line_drawing_on : line_drawing_off;
    line_drawing_ = line_drawing;
}

}  // namespace kav
