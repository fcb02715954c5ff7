// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Whole passes of the storyboard on the headless host, for the tools, the
// benchmarks and the tests. A pass runs from its first presentation to the
// end of the closing screen's hold: the first pass opens with the opening
// slides on a cleared screen, every later rolling one with the repeat slides
// over the closing screen, so rolling passes from the second on are meant to
// be identical.
#pragma once

#include <functional>
#include <string_view>

#include "console/headless_host.hpp"

namespace kav {

// Whether the frame is the last hold of the storyboard's table, the closing
// screen's, which ends every pass.
[[nodiscard]] bool is_closing_hold(const Frame& frame);

// Plays kavtor in manual mode on `host`, a space at every hold, until it
// ends, and returns its exit status (0 for a whole pass). The host keeps no
// frames: `frame` sees each one as it is presented, the exit screen last.
int play_manual_pass(HeadlessHost& host, const std::function<void(const Frame&)>& frame);

struct PassObserver {
    // Each presentation, with its pass (1-based) and its time since the pass began.
    std::function<void(const Frame& frame, int pass, Millis offset)> frame;
    // After a pass's closing hold: its length in virtual milliseconds.
    std::function<void(int pass, Millis length)> pass_end;
};

// Plays kavtor in rolling mode on `host` for `passes` whole passes. The host
// keeps no frames: the observer sees each one as it is presented. Throws
// std::runtime_error where the run ends or reaches the host's limits first.
void play_rolling_passes(HeadlessHost& host, int passes, const PassObserver& observer);

}  // namespace kav
