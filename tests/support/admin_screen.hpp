// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Shared by the tests of the scenes played over the administrator's screen
// (sharing, print queues, messages and profiles, statistics, audit and
// accounts): that screen as a fixture, and ways to show parts of a frame so
// that a failing check reads like it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "driver/demo.hpp"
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

// region() with the cells of hidden blanked out: two screens compared this
// way must agree everywhere but there.
inline std::string region_without(CellGrid cells, Rect r, Rect hidden) {
    for (int y = hidden.t; y <= hidden.b; ++y)
        for (int x = hidden.l; x <= hidden.r; ++x) cell_at(cells, x, y) = Cell{};
    return region(cells, r);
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

// A scene played over the administrator's main screen, drawn on a fresh
// host: a manual run (a space at every hold) unless a test starts again in
// the other mode.
class AdminScreenTest : public HeadlessTest {
protected:
    // The screen a scene found, and the pauses played before it.
    CellGrid before{};
    Millis setup_pauses = 0;

    void SetUp() override { restart(false); }

    // A fresh host and console with the main screen drawn again, for the
    // next case of a table or a run in the other mode.
    void restart(bool rolling);

    // Plays the menu walk that comes before a scene in the storyboard.
    void enter_after(void (*walk)()) {
        walk();
        setup_pauses = host.sleep_total();
        before = screen().cells();
    }

    void play_manual(void (*scene)()) { ASSERT_EQ(play(false, scene), std::nullopt); }

    // A chapter as the main sequence plays it, from the main screen alone,
    // in either mode; before holds that screen as drawn.
    void play_chapter(bool rolling, Chapter chapter) {
        restart(rolling);
        ASSERT_EQ(play(rolling, [chapter] { kav::play_chapter(chapter); }), std::nullopt);
    }

    // Plays a scene manually over paint_pattern's screen, so that any cell it
    // fails to put back shows.
    void play_over_pattern(void (*scene)()) {
        paint_pattern();
        before = screen().cells();
        play_manual(scene);
    }

    // Covers the screen with cells that each differ from their neighbours.
    static void paint_pattern();

    // The seconds of each hold of the run so far.
    [[nodiscard]] std::vector<int> hold_seconds() const;
    // The storyboard's names of the holds so far, each with how many came in a row.
    [[nodiscard]] std::vector<std::pair<std::string, int>> hold_names() const;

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
