// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The Program Selector's magenta select bar: every move writes an entry's
// text over itself, lit or unlit, through this one routine.
#pragma once

namespace kav {

enum class Pane { start, running };

// The screen row of both panes' first entry.
inline constexpr int first_entry_row = 13;

// Writes the entry on the pane's row (first_entry_row and down) padded to the
// bar's width, white on magenta when on, white on black when off, and parks
// the cursor on the bar's last cell. Leaves the bar's one-row window active.
void write_select_bar(int row, Pane pane, bool on);

}  // namespace kav
