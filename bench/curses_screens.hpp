// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The same frames presented through ncurses, as a curses program would draw
// the demo: every cell put with its glyph and a colour pair, the cursor moved,
// one refresh per frame. Each screen writes to a file of its own, whose size
// is what ncurses sent.
#pragma once

#include <memory>
#include <string>

#include "console/screen.hpp"

namespace kav::bench {

// How a curses program would tell the 16 PC colours.
enum class CursesColours : unsigned char {
    ansi16,      // colours 0-15 of the entry
    bold8,       // colours 0-7, bright foregrounds bold (the Linux console's entry)
    indexed256,  // the 256-colour entries kavtor uses
    direct,      // 24-bit colour values (a direct-colour entry)
};

class CursesScreen {
public:
    // A screen for the terminfo entry `term`, in a UTF-8 locale (utf8_locale)
    // or in the C locale, where frames take the entry's line-drawing set.
    CursesScreen(const std::string& term, CursesColours colours, const std::string& utf8_locale, bool utf8);
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    // Presents one frame; returns the bytes ncurses sent for it.
    long present(const CellGrid& cells, int cursor_x, int cursor_y);
    [[nodiscard]] bool ok() const { return ok_; }

private:
    struct State;
    std::unique_ptr<State> s_;
    bool ok_ = false;
};

}  // namespace kav::bench
