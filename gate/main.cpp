// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <cstdio>
#include <cstdlib>

#include "console/console.hpp"
#include "console/terminal_host.hpp"
#include "gate/adapter.hpp"
#include "gate/gate.hpp"
#include "gate/refusal.hpp"

int main() {
    auto host = kav::TerminalHost::open();
    if (!host) {
        // No terminal is no display: the wrapper must not start the demo.
        std::fputs("kavgate: no terminal to show the demo on (it needs a controlling terminal)\n", stderr);
        return kav::gate_no_display;
    }
    kav::console_attach(*host);
    const kav::DisplayFacts facts = kav::display_facts();
    const int status = kav::run_gate(kav::adapter_code_for(facts));
    if (const char* fd = std::getenv(kav::reason_fd_variable); fd != nullptr && status == kav::gate_no_display)
        kav::hand_over_reasons(fd, kav::refusal_reasons_here(facts));
    kav::console_exit(status);
}
