// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/term_output.hpp"

#include <algorithm>
#include <array>

#include "console/cursor_motion.hpp"

namespace kav {

namespace {

constexpr std::string_view sgr_blink_on = "5";
constexpr std::string_view sgr_blink_off = "25";
// Reset attributes, home, erase the display: erased cells take the terminal's
// default colours, never a stale background.
std::string clear_sequence() {
    std::string out(sgr_reset);
    out += cursor_home;
    out += erase_display;
    return out;
}
// The last column a repeat (REP) may reach: it never leaves the cursor in the
// last column, where terminals differ on what the next glyph does (libvterm
// wraps it to the next row); the cells after it are written out.
constexpr int last_repeated_column = screen_width - 2;
// Blanks that already show, rewritten inside a run of blanks to send rather
// than stepped over: a move costs at least three bytes.
constexpr int max_rewritten_gap = 3;

int fg_of(std::uint8_t attr) { return attr & attr_fg_mask; }
int bg_of(std::uint8_t attr) { return (attr & attr_bg_mask) >> 4; }
bool blink_of(std::uint8_t attr) { return (attr & attr_blink) != 0; }

int index_of(int x, int y) { return (y - 1) * screen_width + (x - 1); }

// A glyph sent without regard to which of G0 (ASCII) and G1 (line drawing)
// is in use: only the blank. Line-drawing sets differ beyond the DEC one's
// 0x5F-0x7E (some replace letters as well), so every other glyph goes in the
// set it belongs to.
bool shift_free(const GlyphOut& g) { return g.size == 1 && !g.line_drawing && g.bytes[0] == ' '; }

}  // namespace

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
    std::string out = clear_sequence();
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

namespace {

// The blanks REP repeats of a run written from x to last: it stops short of
// the last column (see last_repeated_column), and the blanks after it are
// written.
int repeated_blanks(int x, int last) { return std::min(last, last_repeated_column) - x; }

}  // namespace

TermRenderer::BlankRun TermRenderer::scan_blanks(const CellGrid& cells, int x, int y) const {
    const std::uint8_t attr = cells[static_cast<std::size_t>(index_of(x, y))].attr;
    // The cursor's cell is not one of them: it goes with its foreground.
    auto blank_here = [&](int cx) {
        const Cell& c = cells[static_cast<std::size_t>(index_of(cx, y))];
        return blank_[c.ch] && bg_of(c.attr) == bg_of(attr) && !is_cursor_cell(cx, y);
    };
    // The last blank to send in this background from x: for writing, before
    // a gap that a move skips for less; for ECH, whose count costs nothing
    // per cell, anywhere in the run.
    BlankRun run{x, x, true};
    for (int cx = x + 1, gap = 0; cx <= screen_width; ++cx) {
        if (!blank_here(cx)) {
            run.to_edge = false;
            break;
        }
        if (!shows(cells, static_cast<std::size_t>(index_of(cx, y)))) {
            run.last_erased = cx;
            if (gap <= max_rewritten_gap) run.last_written = cx;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return run;
}

TermRenderer::BlankWay TermRenderer::cheapest_way(const CellGrid& cells, int x, int y, const BlankRun& run) const {
    auto after = [&](int last) {
        return last < screen_width ? next_target(cells, last + 1, y) : next_target(cells, 1, y + 1);
    };
    const std::size_t move_on = motion_cost_from(run.last_written + 1, y, after(run.last_written));
    const int written = run.last_written - x + 1;
    BlankWay way = BlankWay::write;
    std::size_t best = static_cast<std::size_t>(written) + move_on;
    auto consider = [&](bool possible, BlankWay w, std::size_t cost) {
        if (possible && cost < best) {
            way = w;
            best = cost;
        }
    };
    const int repeated = repeated_blanks(x, run.last_written);
    const auto written_after = static_cast<std::size_t>(written - 1 - repeated);
    consider(caps_.rep && repeated >= 1, BlankWay::repeat,
             1 + csi_count(repeated, 'b').size() + written_after + move_on);
    // The last column is the terminal's too where it is exactly as wide.
    const bool edge_is_ours = cols_ == screen_width;
    consider(caps_.bce && caps_.ech && (caps_.erase_to_edge || !edge_is_ours || run.last_erased < screen_width),
             BlankWay::erase_chars,
             csi_count(run.last_erased - x + 1, 'X').size() + motion_cost_from(x, y, after(run.last_erased)));
    // To the end of the terminal's line: only where that is the screen's.
    consider(caps_.bce && caps_.el && caps_.erase_to_edge && run.to_edge && edge_is_ours, BlankWay::erase_line,
             erase_to_line_end.size() + motion_cost_from(x, y, after(screen_width)));
    return way;
}

int TermRenderer::put_blanks(std::string& out, const CellGrid& cells, int x, int y) {
    const BlankRun run = scan_blanks(cells, x, y);
    const BlankWay way = cheapest_way(cells, x, y, run);
    set_background(out, cells[static_cast<std::size_t>(index_of(x, y))].attr);
    int last = run.last_written;
    switch (way) {
        case BlankWay::write: out.append(static_cast<std::size_t>(last - x + 1), ' '); break;
        case BlankWay::repeat: {
            const int repeated = repeated_blanks(x, last);
            out += ' ';
            out += csi_count(repeated, 'b');
            out.append(static_cast<std::size_t>(last - x - repeated), ' ');
            break;
        }
        case BlankWay::erase_chars:
            last = run.last_erased;
            out += csi_count(last - x + 1, 'X');
            break;
        case BlankWay::erase_line:
            out += erase_to_line_end;
            last = screen_width;
            break;
    }
    if (way == BlankWay::write || way == BlankWay::repeat) {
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
    std::string params;
    auto add = [&params](std::string_view p) {
        if (!params.empty()) params += ';';
        params += p;
    };
    if (!sgr_) {
        // Unknown state: start from a reset so no stray bold or underline stays.
        add("0");
        add(sgr_foreground(caps_.colours, fg_of(attr)));
        add(sgr_background(caps_.colours, bg_of(attr)));
        if (blink_of(attr)) add(sgr_blink_on);
    } else {
        const std::uint8_t old = *sgr_;
        if (fg_of(old) != fg_of(attr)) add(sgr_foreground(caps_.colours, fg_of(attr)));
        if (bg_of(old) != bg_of(attr)) add(sgr_background(caps_.colours, bg_of(attr)));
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
