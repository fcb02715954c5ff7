// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/typing.hpp"

#include "console/console.hpp"
#include "kit/look.hpp"

namespace kav {

namespace {
constexpr int keystroke_ms = 200;
}  // namespace

void type_text(std::string_view text) {
    for (const char ch : text) {
        // Without the cast, character codes above 127 would turn negative where char is signed.
        console_put_char(static_cast<unsigned char>(ch));
        sleep_ms(keystroke_ms);
    }
}

void type_into_field(const TypedField& field) {
    const Rect& w = field.window;
    console_window(w.l, w.t, w.r, w.b);
    // type_text sets no colours or window itself, so both must be in place before it runs.
    console_set_fg(look::dialog_fg);
    console_set_bg(look::dialog_bg);
    type_text(field.text);
}

}  // namespace kav
