// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Helpers shared by the status dialog tests: a patterned screen that shows
// any cell left unrestored, a chapter played over the administrator screen,
// and the holds of a run as seconds and as the routines that made them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/headless_host.hpp"

namespace kav {

namespace test {

void paint_pattern();
CellGrid play_chapter(HeadlessHost& host, bool rolling, void (*chapter)());
std::vector<int> hold_seconds(const HeadlessHost& host);
// The routines that held, each with the number of holds it made in a row.
std::vector<std::pair<std::string, int>> hold_sites(const HeadlessHost& host);

}  // namespace test

}  // namespace kav
