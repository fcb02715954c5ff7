// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The simulated desktop's Program Selector: the screen and the select bar
// moves of the desktop tour and the login chapter.
#pragma once

namespace kav {

// Draws the whole screen with the bar on the running Tilvar prompt, then
// holds 3. Leaves the bar's window, magenta on magenta, the cursor on the
// bar's last cell.
void show_program_selector();
// Bar from the running Tilvar prompt to the first program on the left.
void move_selector_to_start_pane();
// Bar down the running programs to the Network Administrator, with a hold
// on the way. Leaves the bar's window, white on magenta.
void move_selector_to_network_administrator();

}  // namespace kav
