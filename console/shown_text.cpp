// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/shown_text.hpp"

#include <array>
#include <cstdint>

namespace kav {

namespace {

// The length of the well-formed UTF-8 character at the start of s, or 0
// where s does not start with one (a stray byte, an overlong form, a
// surrogate, a code above U+10FFFF, a character cut short).
std::size_t utf8_length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = b(0);
    std::size_t n = 0;
    char32_t c = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        c = lead & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(i) & 0x3Fu);
    }
    constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

void append_hex_escape(std::string& out, std::uint8_t byte) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

}  // namespace

std::size_t valid_utf8_prefix(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t n = utf8_length(text.substr(at));
        if (n == 0) break;
        at += n;
    }
    return at;
}

std::string shown_text(std::string_view value, std::size_t limit) {
    std::string out;
    std::size_t shown = 0;
    for (std::size_t at = 0; at < value.size(); ++shown) {
        if (shown == limit) {
            out += "…";
            break;
        }
        const std::size_t n = utf8_length(value.substr(at));
        const auto byte = static_cast<std::uint8_t>(value[at]);
        // U+0080-U+009F, the C1 controls, are C2 80 to C2 9F.
        const bool c1 = n == 2 && byte == 0xC2 && static_cast<std::uint8_t>(value[at + 1]) < 0xA0;
        if (n == 0 || byte < 0x20 || byte == 0x7F) {
            append_hex_escape(out, byte);
            ++at;
        } else if (c1) {
            append_hex_escape(out, byte);
            append_hex_escape(out, static_cast<std::uint8_t>(value[at + 1]));
            at += 2;
        } else if (byte == '\\') {
            out += "\\\\";
            ++at;
        } else {
            out.append(value.substr(at, n));
            at += n;
        }
    }
    return out;
}

}  // namespace kav
