// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "bench/curses_screens.hpp"

// Draws frames through ncurses and measures how many bytes each one costs. The constructor opens a
// terminal that writes to a temporary file and defines a colour pair for each foreground and
// background; `present` then fills `stdscr`, refreshes, and takes the growth of that file as its
// result. `pair_of` numbers the pairs for both steps, so a cell finds the pair that was set up for
// its colours. The locale and the current ncurses terminal are process-wide, so each frame selects
// its own again before drawing.
#define NCURSES_WIDECHAR 1
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <curses.h>

#include "console/cp437.hpp"
#include "console/term_output.hpp"

namespace kav::bench {

namespace {

// ANSI colour index of each PC colour number.
constexpr std::array<short, 16> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// One pair for each PC attribute's colours; on an 8-colour entry the bright
// foregrounds share their dim colour's pair (they are bold), and light grey on
// black, the console's own colours, is pair 0, as the entry has 63 others.
int pair_of(CursesColours colours, int fg, int bg) {
    if (colours != CursesColours::bold8) return 1 + fg * 8 + bg;
    fg &= 7;
    if (fg == 7 && bg == 0) return 0;
    // Numbers above the skipped 56 (light grey on black) move down by one, so there is no gap: 6
    // on 7 is pair 56, 7 on 1 is pair 57, and 7 on 7 is pair 63, the last.
    return 1 + fg * 8 + bg - (fg * 8 + bg > 7 * 8 ? 1 : 0);
}

// The colour number an SGR table entry names: 38;5;N, or 38;2;R;G;B packed.
int colour_value(std::string_view sgr) {
    int parts[5] = {};
    int n = 0;
    for (char c : sgr) {
        if (c == ';') {
            // Leaves the loop, not just the `if`: a sixth field would be written past the end of
            // `parts`.
            if (++n == 5) break;
        } else {
            parts[n] = parts[n] * 10 + (c - '0');
        }
    }
    if (parts[1] == 5) return parts[2];
    // For example, 38;2;170;85;0 gives 0xAA5500.
    return (parts[2] << 16) | (parts[3] << 8) | parts[4];
}

}  // namespace

struct CursesScreen::State {
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    SCREEN* screen = nullptr;
    std::string locale;
    bool utf8 = true;
    CursesColours colours = CursesColours::ansi16;
    GlyphTable glyphs{};
    // File offset at the end of the previous frame. It starts at 0, so the first frame's count
    // also takes in what was written while setting up.
    long sent = 0;
};

CursesScreen::CursesScreen(const std::string& term, CursesColours colours, const std::string& utf8_locale, bool utf8)
    : s_(std::make_unique<State>()) {
    s_->locale = utf8 ? utf8_locale : "C";
    s_->utf8 = utf8;
    s_->colours = colours;
    s_->glyphs = glyph_table(GlyphSet{.utf8 = utf8});
    // Must come before `newterm`, as ncurses takes its character handling from the locale in
    // force. Returning here, as at each early return below, leaves `ok_` false, and `present` then
    // returns 0.
    if (std::setlocale(LC_ALL, s_->locale.c_str()) == nullptr) return;
    s_->out = std::tmpfile();
    s_->in = std::fopen("/dev/null", "r");
    if (s_->out == nullptr || s_->in == nullptr) return;
    // The entry's own size may be 80 x 24.
    ::setenv("LINES", std::to_string(screen_height).c_str(), 1);
    ::setenv("COLUMNS", std::to_string(screen_width).c_str(), 1);
    s_->screen = newterm(term.c_str(), s_->out, s_->in);
    if (s_->screen == nullptr) return;
    set_term(s_->screen);
    start_color();
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            int f = 0;
            int b = 0;
            switch (colours) {
                case CursesColours::ansi16:
                    f = ansi_of_pc[static_cast<std::size_t>(fg)];
                    b = ansi_of_pc[static_cast<std::size_t>(bg)];
                    break;
                case CursesColours::bold8:
                    f = ansi_of_pc[static_cast<std::size_t>(fg & 7)];
                    b = ansi_of_pc[static_cast<std::size_t>(bg)];
                    break;
                case CursesColours::indexed256:
                case CursesColours::direct: {
                    const ColourMode mode =
                        colours == CursesColours::direct ? ColourMode::truecolor : ColourMode::indexed256;
                    f = colour_value(sgr_foreground(mode, fg));
                    b = colour_value(sgr_background(mode, bg));
                    break;
                }
            }
            const int pair = pair_of(colours, fg, bg);
            // Pair 0 is left out because ncurses keeps it for the default colours. The extended
            // call takes `int` colours, which packed 24-bit values need. With `bold8`, foregrounds
            // 4 and 12 on black both define pair 33, with the same colours.
            if (pair != 0 && init_extended_pair(pair, f, b) == ERR) return;
        }
    ok_ = true;
}

CursesScreen::~CursesScreen() {
    if (s_->screen != nullptr) {
        // `endwin` acts on the current terminal, which may be another screen's. It can still
        // write, so the files are closed only afterwards.
        set_term(s_->screen);
        endwin();
        delscreen(s_->screen);
    }
    if (s_->out != nullptr) std::fclose(s_->out);
    if (s_->in != nullptr) std::fclose(s_->in);
}

long CursesScreen::present(const CellGrid& cells, int cursor_x, int cursor_y) {
    if (!ok_) return 0;
    std::setlocale(LC_ALL, s_->locale.c_str());
    set_term(s_->screen);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            const Cell& cell = cell_at(cells, x + 1, y + 1);
            const int fg = attr_fg(cell.attr);
            const int bg = attr_bg(cell.attr);
            attr_t attrs = attr_blinks(cell.attr) ? A_BLINK : A_NORMAL;
            if (s_->colours == CursesColours::bold8 && fg >= 8) attrs |= A_BOLD;
            int pair = pair_of(s_->colours, fg, bg);
            cchar_t cc{};
            wchar_t text[2] = {L' ', L'\0'};
            const GlyphOut& g = s_->glyphs[cell.ch];
            if (s_->utf8)
                text[0] = static_cast<wchar_t>(cp437_to_unicode(cell.ch));
            else if (g.line_drawing)
                text[0] = static_cast<wchar_t>(g.bytes[0]), attrs |= A_ALTCHARSET;
            else
                text[0] = static_cast<wchar_t>(g.bytes[0]);
            // The pair goes in through the last argument, an `int`, which ncurses uses in place of
            // the `short` 0 before it.
            setcchar(&cc, text, attrs, 0, &pair);
            // The bottom-right cell is set, though the cursor cannot move on.
            mvadd_wch(y, x, &cc);
        }
    // The cursor position is counted from 1, as `cell_at` counts, and curses counts from 0.
    move(cursor_y - 1, cursor_x - 1);
    wnoutrefresh(stdscr);
    doupdate();
    std::fflush(s_->out);
    const long now = std::ftell(s_->out);
    // The offset is a running total: 5000 after one frame and 5300 after the next means 300 bytes
    // for the second.
    const long sent = now - s_->sent;
    s_->sent = now;
    return sent;
}

}  // namespace kav::bench
