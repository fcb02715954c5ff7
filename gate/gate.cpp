// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "gate/gate.hpp"

#include <string_view>

#include "console/console.hpp"
#include "gate/adapter.hpp"

namespace kav {

namespace {

constexpr int bell = 7;

constexpr std::string_view no_display_message = "You need either an EGA or VGA color display to run this demo!";

constexpr std::string_view introduction =
    "Welcome to the Kestrovanne demo program.\n\n"
    "In order to run this program you need either an EGA or a\n"
    "VGA graphics display card.\n\n"
    "You may either run this demo as a rolling demo or\n"
    "have the demo pause at each screen waiting for\n"
    "the space bar to be pressed.  You may also quit\n"
    "the demo at any time by hitting 'q' or pause the\n"
    "the rolling demo by pressing 's'.  Hit return to\n"
    "restart the demo.\n\n\n";

constexpr std::string_view question = "Do you wish to run it as a rolling demo (y or n)?";

}  // namespace

int run_gate(int adapter_code) {
    if (!adapter_passes(adapter_code)) {
        console_put_char(bell);
        console_print("%s", no_display_message);
        return gate_no_display;
    }
    console_print("%s", introduction);
    console_print("%s", question);
    const int key = console_read_key_echo();
    if (key == 'y' || key == 'Y') return gate_rolling;
    // Without a keyboard nobody could press the space bar a manual demo
    // waits for, while a rolling demo plays by itself.
    if (key == key_closed) return gate_rolling;
    // Any other key counts as "no": 'n', return or a stray letter all choose the manual demo, and
    // the question is not asked again.
    return gate_manual;
}

}  // namespace kav
