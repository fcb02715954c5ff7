// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Shared by the tests of the dialogs played over the administrator's screen
// (sharing, print queues, messages and profiles): that screen as a fixture,
// and ways to show parts of a frame so that a failing check reads like it.
#pragma once

#include <string>

#include "scenes/admin_menus/admin_menus.hpp"
#include "support/headless.hpp"

namespace kav::test {

// Rows t..b, columns l..r of a screen as text and attributes.
inline std::string region(const CellGrid& cells, Rect r) {
    std::string out;
    for (int y = r.t; y <= r.b; ++y)
        out += std::to_string(y) + " " + row_text(cells, y, r.l, r.r) + " " + row_attrs(cells, y, r.l, r.r) + "\n";
    return out;
}

// The background digit of each cell: blanks look alike whatever foreground
// they were cleared in, so a shadow or a cleared area is checked by this.
inline std::string backgrounds(const CellGrid& cells, int y, int x1 = 1, int x2 = screen_width) {
    const std::string hex = row_attrs(cells, y, x1, x2);
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out += hex[i];
    return out;
}

constexpr Rect whole_screen{1, 1, screen_width, screen_height};

// A manual run (a space at every hold) over the administrator's main screen.
class AdminScreenTest : public HeadlessTest {
protected:
    // The screen a scene found, and the pauses played before it.
    CellGrid before{};
    Millis setup_pauses = 0;

    void SetUp() override {
        HeadlessTest::SetUp();
        host.space_when_idle = true;
        console_take_screen();
        show_admin_main_screen();
    }

    // Plays the menu walk that comes before a scene in the storyboard.
    void enter_after(void (*walk)()) {
        walk();
        setup_pauses = host.sleep_total();
        before = screen().cells();
    }

    void play_manual(void (*scene)()) { ASSERT_EQ(play(false, scene), std::nullopt); }

    [[nodiscard]] std::string before_region(Rect r) const { return region(before, r); }

    // Rows of the live screen, and of a presented frame.
    using HeadlessTest::attrs;
    using HeadlessTest::text;
    static std::string text(const Frame& f, int y, int x1, int x2) { return kav::test::text(f, y, x1, x2); }
    static std::string attrs(const Frame& f, int y, int x1, int x2) { return kav::test::attrs(f, y, x1, x2); }
    static std::string backgrounds(const Frame& f, int y, int x1, int x2) {
        return kav::test::backgrounds(f.cells, y, x1, x2);
    }
};

}  // namespace kav::test
