// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/screen.hpp"

namespace kav {

namespace {
constexpr std::uint8_t byte_bel = 7;
constexpr std::uint8_t byte_bs = 8;
constexpr std::uint8_t byte_lf = 10;
constexpr std::uint8_t byte_cr = 13;
}  // namespace

Screen::Screen() = default;

bool Screen::valid_rect(int l, int t, int r, int b) {
    return l >= 1 && l <= r && r <= screen_width && t >= 1 && t <= b && b <= screen_height;
}

// A rectangle that is empty or off the screen is ignored, so the old window and cursor stay in
// force.
void Screen::window(int l, int t, int r, int b) {
    if (!valid_rect(l, t, r, b)) return;
    win_ = {l, t, r, b};
    cx_ = l;
    cy_ = t;
}

void Screen::clear() {
    for (int y = win_.t; y <= win_.b; ++y)
        for (int x = win_.l; x <= win_.r; ++x) cell_at(cells_, x, y) = {' ', attr_};
    ++revision_;
    cx_ = win_.l;
    cy_ = win_.t;
}

// Coordinates count from the window's corner: with its left edge at column 10, x = 3 lands on
// column 12. A position outside the window leaves the cursor alone.
void Screen::go_to(int x, int y) {
    if (x < 1 || y < 1 || x > win_.r - win_.l + 1 || y > win_.b - win_.t + 1) return;
    cx_ = win_.l + x - 1;
    cy_ = win_.t + y - 1;
}

void Screen::set_fg(int c) {
    const auto v = static_cast<std::uint8_t>(c);
    // Bit 7 of c sets or clears blink: 0x8C gives foreground 12 blinking, 0x0C the same colour
    // steady.
    attr_ = static_cast<std::uint8_t>((attr_ & attr_bg_mask) | (v & attr_fg_mask) | (v & attr_blink));
}

void Screen::set_bg(int c) {
    const auto v = static_cast<std::uint8_t>(c);
    // Only three bits count, so 12 gives background 4; blink is untouched.
    attr_ = static_cast<std::uint8_t>((attr_ & ~attr_bg_mask) | ((v & 7) << 4));
}

void Screen::bright() { attr_ = static_cast<std::uint8_t>(attr_ | attr_bright); }

void Screen::dim() { attr_ = static_cast<std::uint8_t>(attr_ & ~attr_bright); }

void Screen::scroll_up() {
    // The new row takes its attribute from the bottom-left cell, not from attr_, so it must be
    // read before that row is blanked.
    const std::uint8_t fill = cell_at(cells_, win_.l, win_.b).attr;
    // Top down, so each row is copied before it is overwritten.
    for (int y = win_.t; y < win_.b; ++y)
        for (int x = win_.l; x <= win_.r; ++x) cell_at(cells_, x, y) = cell_at(cells_, x, y + 1);
    for (int x = win_.l; x <= win_.r; ++x) cell_at(cells_, x, win_.b) = {' ', fill};
    ++revision_;
}

void Screen::newline() {
    cx_ = win_.l;
    if (++cy_ > win_.b) {
        scroll_up();
        cy_ = win_.b;
    }
}

void Screen::put(std::uint8_t byte) {
    switch (byte) {
        case byte_lf: newline(); return;
        case byte_cr: cx_ = win_.l; return;
        case byte_bs:
            if (cx_ > win_.l) --cx_;
            return;
        case byte_bel:
            if (on_bell) on_bell();
            return;
        default:
            cell_at(cells_, cx_, cy_) = {byte, attr_};
            ++revision_;
            // The wrap is immediate: a glyph in the window's bottom-right cell scrolls it at once,
            // and the cursor never rests outside the window.
            if (++cx_ > win_.r) newline();
    }
}

void Screen::write(std::string_view bytes) {
    for (char c : bytes) put(static_cast<std::uint8_t>(c));
}

bool Screen::save_rect(int l, int t, int r, int b, Snapshot& buf) const {
    if (!valid_rect(l, t, r, b)) return false;
    std::size_t i = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            const Cell& c = cell_at(cells_, x, y);
            buf[i++] = c.ch;
            buf[i++] = c.attr;
        }
    return true;
}

bool Screen::restore_rect(int l, int t, int r, int b, const Snapshot& buf) {
    // Coordinates are absolute, whatever the window. The rectangle needs the size it was saved
    // with, since buf records no dimensions.
    if (!valid_rect(l, t, r, b)) return false;
    std::size_t i = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            cell_at(cells_, x, y) = {buf[i], buf[i + 1]};
            i += 2;
        }
    ++revision_;
    return true;
}

}  // namespace kav
