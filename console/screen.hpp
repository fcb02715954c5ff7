// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The screen model: 80 x 25 cells, one attribute, one window, one cursor,
// and the writer that puts bytes at the cursor. Pure: no I/O and no clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kav {

constexpr int screen_width = 80;
constexpr int screen_height = 25;
constexpr int screen_cells = screen_width * screen_height;

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
constexpr std::uint8_t attr_fg_mask = 0x0F;
constexpr std::uint8_t attr_bright = 0x08;
constexpr std::uint8_t attr_bg_mask = 0x70;
constexpr std::uint8_t attr_blink = 0x80;
constexpr std::uint8_t default_attr = 0x07;  // light grey on black

// An attribute's parts: foreground 0-15, background 0-7, blink.
[[nodiscard]] constexpr int attr_fg(std::uint8_t attr) { return attr & attr_fg_mask; }
[[nodiscard]] constexpr int attr_bg(std::uint8_t attr) { return (attr & attr_bg_mask) >> 4; }
[[nodiscard]] constexpr bool attr_blinks(std::uint8_t attr) { return (attr & attr_blink) != 0; }

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = default_attr;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using CellGrid = std::array<Cell, screen_cells>;

// Cell (x, y), 1-based and absolute, of a grid: its place, and the cell.
[[nodiscard]] constexpr std::size_t cell_index(int x, int y) {
    return static_cast<std::size_t>((y - 1) * screen_width + (x - 1));
}
[[nodiscard]] constexpr const Cell& cell_at(const CellGrid& cells, int x, int y) { return cells[cell_index(x, y)]; }
[[nodiscard]] constexpr Cell& cell_at(CellGrid& cells, int x, int y) { return cells[cell_index(x, y)]; }

// Room for a whole screen, two bytes a cell (character, attribute), row by row.
using Snapshot = std::array<std::uint8_t, 2 * screen_cells>;

struct Rect {
    int l, t, r, b;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Screen {
public:
    Screen();

    void window(int l, int t, int r, int b);
    void clear();
    void go_to(int x, int y);
    void set_fg(int c);
    void set_bg(int c);
    void bright();
    void dim();
    void put(std::uint8_t byte);
    void write(std::string_view bytes);
    bool save_rect(int l, int t, int r, int b, Snapshot& buf) const;
    bool restore_rect(int l, int t, int r, int b, const Snapshot& buf);

    // Absolute, 1-based.
    [[nodiscard]] const Cell& at(int x, int y) const { return cell_at(cells_, x, y); }
    [[nodiscard]] const CellGrid& cells() const { return cells_; }
    [[nodiscard]] int cursor_x() const { return cx_; }
    [[nodiscard]] int cursor_y() const { return cy_; }
    [[nodiscard]] std::uint8_t attr() const { return attr_; }
    [[nodiscard]] Rect active_window() const { return win_; }
    // Bumped by every change to a cell, so a host can tell an unchanged frame cheaply.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

    // Called when the writer meets BEL (7).
    std::function<void()> on_bell;

private:
    static bool valid_rect(int l, int t, int r, int b);
    void scroll_up();
    void newline();

    CellGrid cells_{};
    std::uint8_t attr_ = default_attr;
    Rect win_{1, 1, screen_width, screen_height};
    int cx_ = 1;
    int cy_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace kav
