// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Helpers for the simulated desktop's tests: the fixture they share, where
// the Program Selector's select bar stands on a screen, and what a narration
// box shows.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/headless.hpp"

namespace kav::test::desktop {

// An entry row of a pane and whether its bar cells are lit.
struct BarCell {
    int row;
    bool running_pane;
    friend bool operator==(const BarCell&, const BarCell&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const BarCell& b) {
    return os << (b.running_pane ? "running:" : "start:") << b.row;
}

using Bars = std::vector<BarCell>;

// A desktop scene on a fresh host; a manual run gets a space at every hold.
class DesktopTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        host.space_when_idle = true;
    }

    // The window, cursor and colours a scene hands on to the next.
    void expect_left_behind(Rect window, int cursor_x, int cursor_y, std::uint8_t attr) const {
        EXPECT_EQ(screen().active_window(), window);
        EXPECT_EQ(screen().cursor_x(), cursor_x);
        EXPECT_EQ(screen().cursor_y(), cursor_y);
        EXPECT_EQ(screen().attr(), attr);
    }

    // The seconds of each hold of the run so far.
    [[nodiscard]] std::vector<int> hold_seconds() const {
        std::vector<int> seconds;
        for (const Frame* f : host.holds()) seconds.push_back(f->reason.value);
        return seconds;
    }
};

constexpr int bar_width = 30;

inline int bar_left(bool running_pane) { return running_pane ? 45 : 5; }

// Every entry whose 30 bar columns are all white on magenta. A partly lit
// entry, or magenta in any other colour, shows up as a failure of its own.
inline Bars lit_bars(const CellGrid& cells) {
    Bars lit;
    for (bool running : {false, true}) {
        const int last = running ? 15 : 19;
        for (int row = 13; row <= last; ++row) {
            const int l = bar_left(running);
            const std::string a = row_attrs(cells, row, l, l + bar_width - 1);
            if (a == attr_run(0x5F, bar_width)) {
                lit.push_back({row, running});
            } else {
                for (std::size_t i = 0; i < a.size(); i += 2)
                    EXPECT_NE(a[i], '5') << "bar cells of " << BarCell{row, running} << ": " << a;
            }
        }
    }
    return lit;
}

// A white-on-blue narration box on frame f: its border, and every interior
// row either the given text (from the interior's first column, the rest
// blank) or blank.
inline void expect_narration_box(const Frame& f, Rect box, const std::map<int, std::string>& rows) {
    const int width = box.r - box.l - 1;
    const std::string dashes = repeat("─", width);
    EXPECT_EQ(text(f, box.t, box.l, box.r), "┌" + dashes + "┐");
    EXPECT_EQ(text(f, box.b, box.l, box.r), "└" + dashes + "┘");
    for (int y = box.t + 1; y < box.b; ++y) {
        const auto it = rows.find(y);
        std::string line = it == rows.end() ? "" : it->second;
        // Count columns, not bytes: the texts are plain ASCII.
        line.resize(static_cast<std::size_t>(width), ' ');
        EXPECT_EQ(text(f, y, box.l, box.r), "│" + line + "│") << "row " << y;
    }
    for (int y = box.t; y <= box.b; ++y)
        EXPECT_EQ(attrs(f, y, box.l, box.r), attr_run(0x1F, box.r - box.l + 1)) << "row " << y;
    for (const auto& [y, line] : rows) EXPECT_TRUE(y > box.t && y < box.b) << "row " << y << " outside the box";
}

}  // namespace kav::test::desktop
