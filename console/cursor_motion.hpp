// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The fewest bytes that move the cursor: the renderer's cost model counts
// them, and sends them.
#pragma once

#include <string>

namespace kav {

// ESC [ n letter, with n left out where 1 is the default.
[[nodiscard]] std::string csi_count(int n, char letter);

// The bytes that take a cursor at (from_x, from_y), or somewhere unknown,
// to (to_x, to_y), fewest first: an absolute move, or relative ones, line
// feeds and a carriage return where they are shorter.
[[nodiscard]] std::string motion_between(bool known, int from_x, int from_y, int to_x, int to_y);

}  // namespace kav
