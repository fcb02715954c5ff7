// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/lists.hpp"

#include <string>

#include "console/console.hpp"
#include "kit/glyphs.hpp"
#include "kit/look.hpp"
#include "kit/text.hpp"

namespace kav {

namespace {

// The end rows are tested before the shaded ones, so seven rows give ↑, ▓, four ▒, ↓, while a
// two-row list is just ↑ and ↓.
int scroll_bar_glyph(int row, int rows) {
    if (row == 0) return glyph::arrow_up;
    if (row == rows - 1) return glyph::arrow_down;
    return row == 1 ? glyph::shade_dark : glyph::shade_medium;
}

}  // namespace

void draw_hand_list(const HandList& list) {
    const Rect& w = list.window;
    console_window(w.l, w.t, w.r, w.b);
    console_set_fg(list.fg);
    console_set_bg(look::list_bg);
    console_print("%c%s%c\n", glyph::top_left, run(glyph::horizontal, list.run), glyph::top_right);
    for (int row = 0; row < list.rows; ++row) {
        std::string text(row < static_cast<int>(list.entries.size()) ? list.entries[static_cast<std::size_t>(row)]
                                                                     : "");
        // Cuts as well as pads: an entry longer than run loses its tail, which keeps the
        // scroll-bar column straight.
        text.resize(static_cast<std::size_t>(list.run), ' ');
        console_print("%c%s%c\n", glyph::vertical, text, scroll_bar_glyph(row, list.rows));
    }
    // No line feed here: in a window exactly rows + 2 high it would scroll the top border away.
    console_print("%c%s%c", glyph::bottom_left, run(glyph::horizontal, list.run), glyph::bottom_right);
}

void draw_highlight(const Highlight& h) {
    console_window(h.window.l, h.window.t, h.window.r, h.window.b);
    console_set_fg(h.fg);
    console_set_bg(h.bg);
    // With no hot key the index becomes the text's length, so the first print writes everything
    // and the branch below is skipped.
    const std::size_t hot = h.hot >= 0 ? static_cast<std::size_t>(h.hot) : h.text.size();
    console_print("%s", h.text.substr(0, hot));
    if (hot < h.text.size()) {
        console_set_fg(h.hot_fg);
        console_print("%c", h.text[hot]);
        console_set_fg(h.fg);
        // A hot key on the last character leaves an empty remainder, since substr accepts a start
        // equal to the length.
        console_print("%s", h.text.substr(hot + 1));
    }
    if (h.park) console_print("\b");
}

}  // namespace kav
