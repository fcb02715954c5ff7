// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "gate/adapter.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/environment.hpp"
#include "console/screen.hpp"
#include "console/terminfo.hpp"

namespace kav {

namespace {

struct Size {
    int cols = 0;
    int rows = 0;
};

Size terminal_size() {
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    winsize ws{};
    const bool known = ioctl(fd, TIOCGWINSZ, &ws) == 0;
    ::close(fd);
    if (!known) return {};
    return {ws.ws_col, ws.ws_row};
}

}  // namespace

bool adapter_passes(int code) {
    return code == adapter_ega || code == adapter_ega_64k || code == adapter_ega_mono || code == adapter_vga;
}

int adapter_code_for(const DisplayFacts& facts) {
    if (facts.term.empty() || facts.term == "dumb") return adapter_none;
    const bool colour = !facts.colorterm.empty() ||
                        (facts.terminfo_colours && *facts.terminfo_colours >= colours_needed);
    const bool size_known = facts.cols > 0 && facts.rows > 0;
    const bool fits = !size_known || (facts.cols >= screen_width && facts.rows >= screen_height);
    return colour && fits ? adapter_vga : adapter_none;
}

DisplayFacts display_facts() {
    const std::string_view term = env_or_empty("TERM");
    const Size size = terminal_size();
    return {term, env_or_empty("COLORTERM"), terminfo_colours(term), size.cols, size.rows};
}

int detect_adapter() { return adapter_code_for(display_facts()); }

}  // namespace kav
