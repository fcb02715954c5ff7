// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Simulated typing: the demo's "user" filling a field at a steady pace.
#pragma once

#include <string_view>

namespace kav {

// Writes text at the cursor, in the current window and colours, one
// character at a time with a 200 ms pause after each. The pauses ignore
// the keyboard, as every animation pause does.
void type_text(std::string_view text);

}  // namespace kav
