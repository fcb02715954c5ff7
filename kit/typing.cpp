#include "kit/typing.hpp"

#include "console/console.hpp"
#include "kit/frames.hpp"

namespace {
constexpr int keystroke_ms = 200;
}  // namespace

void print_dialog_texts(const kav::Rect& box, std::span<const DialogText> texts) {
    // The interior starts one column and one row inside the frame.
    for (const DialogText& t : texts) {
        console_goto(t.x - box.l, t.y - box.t);
        console_print("%s", t.text);
        draw_field_dots(t.dots);
        console_print("%s", t.after);
    }
}

void type_text(std::string_view text) {
    for (const char ch : text) {
        console_put_char(static_cast<unsigned char>(ch));
        sleep_ms(keystroke_ms);
    }
}
