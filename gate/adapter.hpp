// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The display adapter as kavgate sees it on a host: the controlling terminal
// counts as a VGA when it can show the demo, and as no adapter otherwise.
#pragma once

#include "console/capabilities.hpp"
#include "console/terminfo.hpp"

namespace kav {

// The PC's adapter codes; only the EGA and VGA ones pass the display check.
inline constexpr int adapter_none = 0;
inline constexpr int adapter_ega = 3;
inline constexpr int adapter_ega_64k = 4;
inline constexpr int adapter_ega_mono = 5;
inline constexpr int adapter_vga = 9;

[[nodiscard]] bool adapter_passes(int code);

// What decides whether a terminal can show the demo: the environment and the
// terminfo entry as the demo itself reads them, and the window's size.
struct DisplayFacts {
    EnvFacts env;
    TerminfoFacts terminfo;  // TERM's entry; empty when it has none
    WindowSize size;         // 0 x 0: the terminal does not tell its size
};

// Whether a window of this size shows the demo's screen whole. One that does
// not tell its size is taken to fit, as the demo itself takes it.
[[nodiscard]] bool window_fits(WindowSize size);

// adapter_vga for a colour terminal (as decide_caps tells it) whose window
// fits; adapter_none otherwise.
[[nodiscard]] int adapter_code_for(const DisplayFacts& facts);

// The facts of the controlling terminal: from the environment, the terminfo
// entry and the size of /dev/tty.
[[nodiscard]] DisplayFacts display_facts();
// The adapter code for them.
[[nodiscard]] int detect_adapter();

}  // namespace kav
