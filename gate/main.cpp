#include <cstdio>

#include "console/console.hpp"
#include "console/terminal_host.hpp"
#include "gate/adapter.hpp"
#include "gate/gate.hpp"

int main() {
    auto host = kav::TerminalHost::open();
    if (!host) {
        // No terminal is no display: the wrapper must not start the demo.
        std::fputs("kavgate: no terminal to show the demo on (it needs a controlling terminal)\n", stderr);
        return kav::gate_no_display;
    }
    kav::console_attach(*host);
    kav::console_exit(kav::run_gate(kav::detect_adapter()));
}
