// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "gate/adapter.hpp"

#include <utility>

#include "console/capabilities.hpp"
#include "console/screen.hpp"
#include "console/terminfo.hpp"

namespace kav {

// Turns what is known about the controlling terminal into one of the PC's adapter codes.
// detect_adapter chains display_facts and adapter_code_for; a caller that needs the facts again
// afterwards makes the two calls itself.
bool adapter_passes(int code) {
    return code == adapter_ega || code == adapter_ega_64k || code == adapter_ega_mono || code == adapter_vga;
}

bool window_fits(WindowSize size) {
    // A zero or negative count on either side makes the size unknown, so 80 x 0 is taken to fit as
    // well.
    const bool size_known = size.cols > 0 && size.rows > 0;
    return !size_known || (size.cols >= screen_width && size.rows >= screen_height);
}

int adapter_code_for(const DisplayFacts& facts) {
    const bool colour = decide_caps(facts.env, facts.terminfo).colour_terminal;
    return colour && window_fits(facts.size) ? adapter_vga : adapter_none;
}

DisplayFacts display_facts() {
    EnvFacts env = env_facts_from_environment();
    // Reads env.term before env is moved into the result.
    const TerminfoFacts terminfo = terminfo_facts(env.term);
    return {std::move(env), terminfo, controlling_window_size()};
}

int detect_adapter() { return adapter_code_for(display_facts()); }

}  // namespace kav
