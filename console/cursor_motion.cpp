// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/cursor_motion.hpp"

#include <cstddef>

#include "console/sequences.hpp"

namespace kav {

namespace {

void append_number(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

std::string csi_count(int n, char letter) {
    std::string s(csi);
    if (n != 1) append_number(s, n);
    s += letter;
    return s;
}

namespace {

// CUP, with each 1 left out.
std::string cursor_position(int x, int y) {
    std::string s(csi);
    if (x != 1 || y != 1) {
        append_number(s, y);
        if (x != 1) {
            s += ';';
            append_number(s, x);
        }
    }
    s += final_cursor_position;
    return s;
}

void keep_shorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

// The shortest way along a row from column `from` to column `to`.
std::string horizontal_move(int from, int to) {
    if (from == to) return {};
    std::string best = csi_count(to, 'G');
    if (to == 1) keep_shorter(best, "\r");
    if (to == from - 1) keep_shorter(best, "\b");
    keep_shorter(best, to > from ? csi_count(to - from, 'C') : csi_count(from - to, 'D'));
    return best;
}

// The shortest way up or down a column: relative, or to the row itself (VPA).
std::string vertical_move(int from, int to) {
    if (from == to) return {};
    std::string best = to > from ? csi_count(to - from, 'B') : csi_count(from - to, 'A');
    keep_shorter(best, csi_count(to, 'd'));
    return best;
}

// A line feed may or may not bring a carriage return with it (the terminal's
// output processing decides), so after line feeds the column is set afresh.
constexpr int max_line_feeds = 2;

}  // namespace

std::string motion_between(bool known, int from_x, int from_y, int to_x, int to_y) {
    if (known && from_x == to_x && from_y == to_y) return {};
    std::string best = cursor_position(to_x, to_y);
    if (!known) return best;
    keep_shorter(best, vertical_move(from_y, to_y) + horizontal_move(from_x, to_x));
    if (to_y > from_y && to_y - from_y <= max_line_feeds) {
        const std::string feeds(static_cast<std::size_t>(to_y - from_y), '\n');
        keep_shorter(best, to_x == 1 ? "\r" + feeds : feeds + csi_count(to_x, 'G'));
    }
    return best;
}

}  // namespace kav
