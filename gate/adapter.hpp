// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The display adapter as kavgate sees it on a host: the controlling terminal
// counts as a VGA when it can show the demo, and as no adapter otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminfo.hpp"

namespace kav {

// The PC's adapter codes; only the EGA and VGA ones pass the display check.
inline constexpr int adapter_none = 0;
inline constexpr int adapter_ega = 3;
inline constexpr int adapter_ega_64k = 4;
inline constexpr int adapter_ega_mono = 5;
inline constexpr int adapter_vga = 9;

[[nodiscard]] bool adapter_passes(int code);

// The fewest colours that show the demo's 16 as 8 hues with bright and dim.
inline constexpr int colours_needed = 8;

// What decides whether a terminal can show the demo.
struct DisplayFacts {
    std::string_view term;                  // TERM
    std::string_view colorterm;             // COLORTERM
    std::optional<int> terminfo_colours;    // the colours of TERM's terminfo entry, if it has one
    int cols = 0;                           // 0: the terminal does not tell its size
    int rows = 0;
};

// adapter_vga for a colour terminal (TERM set and not "dumb"; 8 colours or
// more by its terminfo entry, or COLORTERM set) of at least 80 x 25;
// adapter_none otherwise. A terminal that does not tell its size is taken to
// fit, as the demo itself takes it.
[[nodiscard]] int adapter_code_for(const DisplayFacts& facts);

// The facts of the controlling terminal: from the environment, the terminfo
// entry and the size of /dev/tty.
[[nodiscard]] DisplayFacts display_facts();
// The adapter code for them.
[[nodiscard]] int detect_adapter();

}  // namespace kav
