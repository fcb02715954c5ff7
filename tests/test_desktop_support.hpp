// Helpers for the simulated desktop's tests: where the Program Selector's
// select bar stands on a screen.
#pragma once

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

constexpr int bar_width = 30;

inline int bar_left(bool running_pane) { return running_pane ? 45 : 5; }

// Every entry whose 30 bar columns are all white on magenta. A partly lit
// entry, or magenta in any other colour, shows up as a failure of its own.
inline std::vector<BarCell> lit_bars(const CellGrid& cells) {
    std::vector<BarCell> lit;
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

}  // namespace kav::test::desktop
