// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <cstdio>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/terminal_host.hpp"
#include "driver/demo.hpp"

// Opens the terminal, attaches it to the console and starts the demo, or fails with status 1.
int main(int argc, char** argv) {
    auto host = kav::TerminalHost::open();
    if (!host) {
        std::fputs("kavtor: no terminal to show the demo on (it needs a controlling terminal)\n", stderr);
        return 1;
    }
    kav::console_attach(*host);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Never returns, so host and args stay alive for the whole demo.
    kav::run_demo(args);
}
