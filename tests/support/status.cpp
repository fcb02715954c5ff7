// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "support/status.hpp"

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "scenes/admin_menus/admin_menus.hpp"

namespace kav {

namespace test {

// A screen in which every cell differs from its neighbours, so that any
// cell a scene fails to put back shows.
void paint_pattern() {
    Snapshot s{};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        s[2 * i] = static_cast<std::uint8_t>('A' + i % 26);
        s[2 * i + 1] = static_cast<std::uint8_t>(0x10 + i % 0x6F);
    }
    console_restore_rect(1, 1, 80, 25, s);
}

// Draws the administrator main screen on a fresh host and plays the chapter
// over it; returns the main screen as drawn.
CellGrid play_chapter(HeadlessHost& host, bool rolling, void (*chapter)()) {
    host = HeadlessHost{};
    host.space_when_idle = !rolling;
    console_attach(host);
    rolling_mode = rolling ? 1 : 0;
    console_take_screen();
    show_admin_main_screen();
    const CellGrid admin = console_screen().cells();
    chapter();
    return admin;
}

std::vector<int> hold_seconds(const HeadlessHost& host) {
    std::vector<int> seconds;
    for (const Frame* f : host.holds()) seconds.push_back(f->reason.value);
    return seconds;
}

// The routines that held, each with the number of holds it made in a row.
std::vector<std::pair<std::string, int>> hold_sites(const HeadlessHost& host) {
    std::vector<std::pair<std::string, int>> sites;
    for (const Frame* f : host.holds()) {
        const std::string name(routine_name(f->reason.site));
        if (sites.empty() || sites.back().first != name)
            sites.emplace_back(name, 1);
        else
            ++sites.back().second;
    }
    return sites;
}

}  // namespace test

}  // namespace kav
