// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/frame_text.hpp"

#include "console/cp437.hpp"

namespace kav {

// Turns a run of cells in one row into text, as glyphs or as attributes; a range with x1 > x2
// gives an empty string.
std::string row_text(const CellGrid& cells, int y, int x1, int x2) {
    std::string out;
    for (int x = x1; x <= x2; ++x) append_cp437_utf8(out, cell_at(cells, x, y).ch);
    return out;
}

std::string row_attrs(const CellGrid& cells, int y, int x1, int x2) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int x = x1; x <= x2; ++x) {
        const std::uint8_t a = cell_at(cells, x, y).attr;
        // High four bits first: attribute 0x1e becomes "1e".
        out += hex[a >> 4];
        out += hex[a & 15];
    }
    return out;
}

}  // namespace kav
