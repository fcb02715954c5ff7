// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Screen contents as text: rows of UTF-8 glyphs and of hex attributes, for
// frame dumps and readable test failures.
#pragma once

#include <string>

#include "console/screen.hpp"

namespace kav {

// Columns x1..x2 (1-based, inclusive) of row y as UTF-8.
[[nodiscard]] std::string row_text(const CellGrid& cells, int y, int x1 = 1, int x2 = screen_width);
// The same cells' attributes, two lowercase hex digits each.
[[nodiscard]] std::string row_attrs(const CellGrid& cells, int y, int x1 = 1, int x2 = screen_width);

}  // namespace kav
