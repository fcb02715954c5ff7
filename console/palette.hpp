// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The 16 PC colours as the VGA shows them, and the order ANSI terminals
// number them in: the one palette the renderer's tables, the palette
// strings and the recording and picture tools all take their colours from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kav {

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::size_t pc_colours = 16;

// By colour number (the attribute's foreground and background values).
inline constexpr std::array<Rgb, pc_colours> vga_palette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// The colour number at each index of the ANSI order: ANSI puts red before
// blue (1 and 4 swap, 3 and 6, and their bright versions).
inline constexpr std::array<int, pc_colours> pc_colour_of_ansi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A colour as one number, 0xRRGGBB.
[[nodiscard]] constexpr std::uint32_t packed_rgb(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

}  // namespace kav
