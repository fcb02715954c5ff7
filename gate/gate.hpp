// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// kavgate's one job: check the display, explain the keys, ask for the mode
// and give the answer back as the exit status.
#pragma once

namespace kav {

inline constexpr int gate_rolling = 1;
inline constexpr int gate_manual = 2;
inline constexpr int gate_no_display = 10;

// Talks to the viewer through the console's teletype and returns the exit
// status for the adapter code the detection reported.
[[nodiscard]] int run_gate(int adapter_code);

}  // namespace kav
