// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Text that came from outside (a TERM, a path, a locale name) made safe to
// print inside one of our messages: it cannot move the cursor, retitle the
// window or clear the screen of whoever reads the message, and it cannot
// bury the message under 100 KB of itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kav {

// The most characters of an outside value a message shows.
inline constexpr std::size_t shown_text_limit = 120;

// The value as a message shows it: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 as \xNN, a backslash as \\, everything else as
// it is; cut after `limit` characters, the cut marked with "…".
[[nodiscard]] std::string shown_text(std::string_view value, std::size_t limit = shown_text_limit);

// How many bytes at the start of text are well-formed UTF-8: text.size()
// when all of it is, else the offset of the first byte that is not.
[[nodiscard]] std::size_t valid_utf8_prefix(std::string_view text);

}  // namespace kav
