// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The VGA's colours as the tests know them, apart from the product's tables.
#pragma once

#include <array>
#include <cstdint>

namespace kav::test {

using Rgb = std::array<std::uint8_t, 3>;

// The sixteen colours of the text mode's palette, as the VGA's DAC shows them.
inline constexpr std::array<Rgb, 16> vga_rgb = {{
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

}  // namespace kav::test
