// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "support/headless.hpp"

#include <cstdio>

namespace kav::test {

const Frame& hold(const HeadlessHost& host, int k) {
    const auto holds = host.holds();
    // k counts from 1, so 0 is out of range too. The failure is recorded without throwing, and the
    // caller goes on with a blank frame.
    if (k < 1 || k > static_cast<int>(holds.size())) {
        ADD_FAILURE() << "no hold " << k << " (" << holds.size() << " holds)";
        // Static because the reference returned must outlive this call.
        static const Frame none{};
        return none;
    }
    return *holds[static_cast<std::size_t>(k - 1)];
}

std::string text(const Frame& f, int y, int x1, int x2) { return row_text(f.cells, y, x1, x2); }

std::string attrs(const Frame& f, int y, int x1, int x2) { return row_attrs(f.cells, y, x1, x2); }

std::string dump(const CellGrid& cells, int t, int b) {
    std::string out;
    for (int y = t; y <= b; ++y) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d ", y);
        out += label + row_text(cells, y) + "  " + row_attrs(cells, y) + "\n";
    }
    return out;
}

std::string attr_run(std::uint8_t attr, int n) {
    std::string out;
    CellGrid one{};
    // One cell is formatted by row_attrs itself, so expected strings match its notation: 0x55
    // three times gives "555555". An n of zero or less gives an empty string.
    one[0].attr = attr;
    const std::string a = row_attrs(one, 1, 1, 1);
    for (int i = 0; i < n; ++i) out += a;
    return out;
}

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string padded(std::string_view text, int width) {
    std::string out(text);
    // Comparing as int keeps a negative width from turning into a huge unsigned count; "ab" at
    // width 5 gains three blanks.
    if (width > static_cast<int>(out.size())) out.append(static_cast<std::size_t>(width) - out.size(), ' ');
    return out;
}

}  // namespace kav::test
