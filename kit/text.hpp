// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Strings the shapes are printed from.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kav {

// n copies of one character code; none for n <= 0.
[[nodiscard]] inline std::string run(int code, int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), static_cast<char>(code)) : std::string();
}

// The text followed by blanks up to width; a longer text stays whole.
[[nodiscard]] inline std::string padded(std::string_view text, int width) {
    std::string s(text);
    s.resize(std::max(static_cast<std::size_t>(std::max(width, 0)), text.size()), ' ');
    return s;
}

}  // namespace kav
