// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/typing.hpp"

#include "console/console.hpp"

namespace kav {

namespace {
constexpr int keystroke_ms = 200;
}  // namespace

void type_text(std::string_view text) {
    for (const char ch : text) {
        console_put_char(static_cast<unsigned char>(ch));
        sleep_ms(keystroke_ms);
    }
}

}  // namespace kav
