// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "support/admin_screen.hpp"

#include <cstdint>

#include "kit/frames.hpp"

namespace kav::test {

// The order matters: SetUp() attaches the console to the host just replaced and zeroes
// rolling_mode, so the mode is set after it, and before is copied once the main screen is drawn.
void AdminScreenTest::restart(bool rolling) {
    host = HeadlessHost{};
    HeadlessTest::SetUp();
    host.space_when_idle = !rolling;
    rolling_mode = rolling ? 1 : 0;
    console_take_screen();
    show_admin_main_screen();
    before = screen().cells();
    setup_pauses = 0;
}

void AdminScreenTest::paint_pattern() {
    Snapshot s{};
    // Letters repeat every 26 cells and attributes (0x10 to 0x7E) every 111, so a pair recurs only
    // after 2886 cells: cell 26 is 'A' again, but with 0x2A.
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        s[2 * i] = static_cast<std::uint8_t>('A' + i % 26);
        s[2 * i + 1] = static_cast<std::uint8_t>(0x10 + i % 0x6F);
    }
    restore_rect(whole_screen, s);
}

std::vector<int> AdminScreenTest::hold_seconds() const {
    std::vector<int> seconds;
    for (const Frame* f : host.holds()) seconds.push_back(f->reason.value);
    return seconds;
}

std::vector<std::pair<std::string, int>> AdminScreenTest::hold_names() const {
    std::vector<std::pair<std::string, int>> names;
    for (const Frame* f : host.holds()) {
        const std::string name(hold_name(f->reason));
        // Only adjacent holds merge: A, A, B, A gives A 2, B 1, A 1.
        if (names.empty() || names.back().first != name)
            names.emplace_back(name, 1);
        else
            ++names.back().second;
    }
    return names;
}

}  // namespace kav::test
