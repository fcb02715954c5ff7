// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "tools/passes.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "driver/demo.hpp"
#include "driver/storyboard.hpp"

namespace kav {

namespace {

// A storyboard that loses its closing screen would otherwise roll forever.
constexpr int max_holds_per_pass = 10000;

// Runs kavtor with `args` on `host`, its frames going to `frame`; the host's
// callback is taken back however the run ends, since it refers to the caller's
// locals.
int run_headless(HeadlessHost& host, std::function<void(const Frame&)> frame, std::vector<std::string_view> args) {
    struct Detach {
        HeadlessHost& host;
        ~Detach() { host.on_frame = nullptr; }
    } detach{host};
    host.keep_frames = false;
    host.on_frame = std::move(frame);
    console_attach(host);
    try {
        run_demo(args);
    } catch (const HeadlessExit& e) {
        return e.status;
    }
}

}  // namespace

bool is_closing_hold(const Frame& frame) {
    return frame.reason.kind == PresentKind::hold && frame.reason.hold == storyboard_hold_count() - 1;
}

int play_manual_pass(HeadlessHost& host, const std::function<void(const Frame&)>& frame) {
    host.space_when_idle = true;
    return run_headless(host, frame, {"-m"});
}

void play_rolling_passes(HeadlessHost& host, int passes, const PassObserver& observer) {
    struct Done {};
    int pass = 1;
    Millis start = 0;
    bool closing_held = false;
    host.max_holds =
        static_cast<int>(std::min<long long>((passes + 1LL) * max_holds_per_pass, std::numeric_limits<int>::max()));
    const auto frame = [&](const Frame& f) {
        if (closing_held) {
            // The closing hold ended when the next pass presented its first frame.
            if (observer.pass_end) observer.pass_end(pass, f.time - start);
            if (pass == passes) throw Done{};
            ++pass;
            start = f.time;
            closing_held = false;
        }
        if (observer.frame) observer.frame(f, pass, f.time - start);
        closing_held = is_closing_hold(f);
    };
    try {
        const int status = run_headless(host, frame, {});  // no arguments: rolling mode
        throw std::runtime_error("the rolling demo ended (status " + std::to_string(status) + ") in pass " +
                                 std::to_string(pass) + " of " + std::to_string(passes));
    } catch (const Done&) {
    }
}

}  // namespace kav
