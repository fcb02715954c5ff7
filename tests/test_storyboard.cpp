// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The whole storyboard: what one pass adds up to in each mode, and how a
// rolling pass hands over to the next.
#include <string_view>
#include <vector>

#include "driver/demo.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::HeadlessTest;

constexpr int slide_holds = 13;
constexpr int slide_seconds = 39;
constexpr int pass_holds = 118;         // chapters a to g and the closing screen
constexpr int pass_hold_seconds = 462;  // 86 + 110 + 107 + 38 + 71 + 22 + 20 + 8
constexpr Millis pass_pause_ms = 34850;

class Storyboard : public HeadlessTest {
protected:
    std::optional<int> run(std::vector<std::string_view> args) {
        try {
            run_demo(args);
        } catch (const HeadlessExit& e) {
            return e.status;
        } catch (const HeadlessLimit&) {
        }
        return std::nullopt;
    }
};

TEST_F(Storyboard, ManualPassHoldsOnceAtEveryScreenThenEnds) {
    host.space_when_idle = true;
    host.log_holds_only = true;
    EXPECT_EQ(run({"-m"}), 0);
    EXPECT_EQ(host.hold_count(), slide_holds + pass_holds);
    // Every pause runs in manual mode too; only the holds wait for the viewer.
    EXPECT_EQ(host.sleep_total(), pass_pause_ms);
    EXPECT_EQ(routine_name(test::hold(host, slide_holds + pass_holds).reason.site), "draw_closing_text");
}

TEST_F(Storyboard, RollingPassLastsItsHoldsAndPausesAndRepeats) {
    host.log_holds_only = true;
    // Two whole passes, each with the slides after it, and the first hold of a third.
    host.max_holds = slide_holds + 2 * (pass_holds + slide_holds) + 1;
    EXPECT_EQ(run({}), std::nullopt);
    const auto holds = host.holds();
    ASSERT_EQ(holds.size(), static_cast<std::size_t>(host.max_holds));

    Millis pass_start = slide_seconds * 1000;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t first = static_cast<std::size_t>(slide_holds + pass * (pass_holds + slide_holds));
        const Frame& closing = *holds[first + pass_holds - 1];
        ASSERT_EQ(routine_name(closing.reason.site), "draw_closing_text") << pass;
        int seconds = 0;
        for (std::size_t k = first; k < first + pass_holds; ++k) seconds += holds[k]->reason.value;
        EXPECT_EQ(seconds, pass_hold_seconds) << pass;
        const Millis pass_end = closing.time + closing.reason.value * 1000;
        EXPECT_EQ(pass_end - pass_start, pass_hold_seconds * 1000 + pass_pause_ms) << pass;
        // The slides play over the closing screen and give it back to the next pass.
        const Frame& next = *holds[first + pass_holds + slide_holds];
        EXPECT_EQ(next.time, pass_end + slide_seconds * 1000) << pass;
        pass_start = pass_end + slide_seconds * 1000;
    }
    // Every pass shows the same screens at its holds as the one before.
    for (std::size_t k = slide_holds; k < slide_holds + pass_holds; ++k)
        EXPECT_EQ(holds[k]->cells, holds[k + pass_holds + slide_holds]->cells) << k;
}

}  // namespace

}  // namespace kav
