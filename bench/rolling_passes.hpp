// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Whole rolling passes of kavtor on the headless host, for the benchmarks and
// the soak test. A pass runs from its first presentation to the end of the
// closing screen's hold: the first pass opens with the opening slides on a
// cleared screen, every later one with the repeat slides over the closing
// screen, so passes from the second on are meant to be identical.
#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/headless_host.hpp"
#include "driver/demo.hpp"

namespace kav::bench {

// The routine whose hold ends a pass.
inline constexpr std::string_view closing_routine = "draw_closing_text";

struct PassObserver {
    // Each presentation, with its pass (1-based) and its time since the pass began.
    std::function<void(const Frame& frame, int pass, Millis offset)> frame;
    // After a pass's closing hold: its length in virtual milliseconds.
    std::function<void(int pass, Millis length)> pass_end;
};

// A storyboard that loses its closing screen would otherwise roll forever.
inline constexpr int max_holds_per_pass = 10000;

// Plays kavtor in rolling mode on `host` for `passes` whole passes. The host
// keeps no frames: the observer sees each one as it is presented.
inline void play_rolling_passes(HeadlessHost& host, int passes, const PassObserver& observer) {
    struct Done {};
    int pass = 1;
    Millis start = 0;
    bool closing_held = false;
    host.keep_frames = false;
    host.max_holds =
        static_cast<int>(std::min<long long>((passes + 1LL) * max_holds_per_pass, std::numeric_limits<int>::max()));
    host.on_frame = [&](const Frame& f) {
        if (closing_held) {
            // The closing hold ended when the next pass presented its first frame.
            if (observer.pass_end) observer.pass_end(pass, f.time - start);
            if (pass == passes) throw Done{};
            ++pass;
            start = f.time;
            closing_held = false;
        }
        if (observer.frame) observer.frame(f, pass, f.time - start);
        closing_held = f.reason.kind == PresentKind::hold && routine_name(f.reason.site) == closing_routine;
    };
    console_attach(host);
    const std::vector<std::string_view> rolling;  // no arguments: rolling mode
    try {
        run_demo(rolling);
    } catch (const Done&) {
    }
    host.on_frame = nullptr;
}

}  // namespace kav::bench
