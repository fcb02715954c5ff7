// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// kavtor in a web page: the same demo on the page's host. The page gives
// the command line (-m for manual mode) as the program's arguments.
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "driver/demo.hpp"
#include "web/web_host.hpp"

int main(int argc, char** argv) {
    static kav::WebHost host;
    kav::console_attach(host);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    kav::run_demo(args);
}
