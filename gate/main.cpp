// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/console.hpp"
#include "console/terminal_host.hpp"
#include "gate/adapter.hpp"
#include "gate/gate.hpp"
#include "gate/refusal.hpp"
#include "tools/help_version.hpp"

namespace {

// Runs the display check as a program whose exit status is its answer. Help and version requests
// are answered before the terminal is opened, so they work without one. After that the facts are
// gathered once, and the same facts serve both the verdict and, on a refusal, the reasons.
constexpr std::string_view usage_text =
    "usage: kavgate\n"
    "Checks that the terminal can show the Kestrovanne demo, explains its keys and\n"
    "asks whether it is to run as a rolling demo. kavdemo runs it, then kavtor.\n"
    "Exit status: 1 rolling demo, 2 manual demo, 10 no display that can show it.\n"
    "Other arguments are ignored.\n";

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = kav::answer_help_or_version(argc, argv, "kavgate", usage_text)) return *status;
    auto host = kav::TerminalHost::open();
    if (!host) {
        // No terminal is no display: the wrapper must not start the demo.
        std::fputs("kavgate: no terminal to show the demo on (it needs a controlling terminal)\n", stderr);
        return kav::gate_no_display;
    }
    // run_gate talks through the console functions, so the host has to be attached first.
    kav::console_attach(*host);
    const kav::DisplayFacts facts = kav::display_facts();
    const int status = kav::run_gate(kav::adapter_code_for(facts));
    // The result of the hand-over is ignored: if it fails, the exit status stays the same.
    if (const char* fd = std::getenv(kav::reason_fd_variable); fd != nullptr && status == kav::gate_no_display)
        kav::hand_over_reasons(fd, kav::refusal_reasons_here(facts, argc > 0 ? argv[0] : ""));
    kav::console_exit(status);
}
