// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Code page 437 line-drawing and marker characters used by the frames.
#pragma once

namespace kav {

namespace glyph {
constexpr int top_left = 218;      // ┌
constexpr int top_right = 191;     // ┐
constexpr int bottom_left = 192;   // └
constexpr int bottom_right = 217;  // ┘
constexpr int horizontal = 196;    // ─
constexpr int vertical = 179;      // │
// Tees are named for the side their arm points to, so tee_right belongs in the left border and
// tee_left in the right one.
constexpr int tee_right = 195;     // ├
constexpr int tee_left = 180;      // ┤
// The arrow codes lie below 32 and are arrows only as screen glyphs; sent raw to a terminal they
// are control characters, 27 being escape.
constexpr int arrow_up = 24;       // ↑
constexpr int arrow_down = 25;     // ↓
constexpr int arrow_right = 26;    // →
constexpr int arrow_left = 27;     // ←
constexpr int shade_dark = 178;    // ▓
constexpr int shade_medium = 177;  // ▒
constexpr int field_dot = 250;     // ·
constexpr int square = 254;        // ■
}  // namespace glyph

}  // namespace kav
