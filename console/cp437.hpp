// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Code page 437 and Unicode, both ways; codes 1-31 and 127 as their graphic forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kav {

[[nodiscard]] char32_t cp437_to_unicode(std::uint8_t code);
// Appends the UTF-8 form of the code's glyph.
void append_cp437_utf8(std::string& out, std::uint8_t code);
[[nodiscard]] std::string cp437_to_utf8(std::uint8_t code);
[[nodiscard]] std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);
void append_utf8(std::string& out, char32_t ch);

}  // namespace kav
