// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The whole storyboard: what one pass adds up to in each mode, and how a
// rolling pass hands over to the next.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "driver/storyboard.hpp"
#include "tools/passes.hpp"

namespace kav {

namespace {

constexpr int slide_holds = 13;
constexpr int slide_seconds = 39;
constexpr int chapter_holds = 118;         // after the slides: chapters a to g and the closing screen
constexpr int chapter_hold_seconds = 462;  // 86 + 110 + 107 + 38 + 71 + 22 + 20 + 8
constexpr Millis pass_pause_ms = 34850;

TEST(Storyboard, ManualPassHoldsOnceAtEveryScreenThenEnds) {
    HeadlessHost host;
    std::vector<Frame> holds;
    PresentKind last = PresentKind::hold;
    EXPECT_EQ(play_manual_pass(host,
                               [&](const Frame& f) {
                                   if (f.reason.kind == PresentKind::hold) holds.push_back(f);
                                   last = f.reason.kind;
                               }),
              0);
    EXPECT_EQ(host.hold_count(), slide_holds + chapter_holds);
    EXPECT_EQ(holds.size(), static_cast<std::size_t>(slide_holds + chapter_holds));
    // Every pause runs in manual mode too; only the holds wait for the viewer.
    EXPECT_EQ(host.sleep_total(), pass_pause_ms);
    // A manual pass ends where a rolling one hands over: after the closing screen's hold.
    ASSERT_FALSE(holds.empty());
    EXPECT_TRUE(is_closing_hold(holds.back()));
    EXPECT_EQ(last, PresentKind::exit);
    EXPECT_TRUE(host.frames().empty());
}

// Every chapter holds exactly as often as the table says: one hold more or
// less in a chapter would repeat or skip a place where the next one begins.
TEST(Storyboard, PassTakesEveryPlaceOfTheTableInOrder) {
    ASSERT_EQ(storyboard_hold_count(), slide_holds + chapter_holds);
    EXPECT_EQ(storyboard().front().chapter, Chapter::slides);
    EXPECT_EQ(storyboard().back().chapter, Chapter::closing);
    HeadlessHost host;
    std::vector<int> places;
    ASSERT_EQ(play_manual_pass(host,
                               [&](const Frame& f) {
                                   if (f.reason.kind == PresentKind::hold) places.push_back(f.reason.hold);
                               }),
              0);
    ASSERT_EQ(places.size(), static_cast<std::size_t>(storyboard_hold_count()));
    for (std::size_t k = 0; k < places.size(); ++k) EXPECT_EQ(places[k], static_cast<int>(k));
    for (const ChapterRow& row : storyboard()) {
        const std::optional<StoryHold> first = story_hold(first_hold_of(row.chapter));
        ASSERT_TRUE(first.has_value()) << row.title;
        EXPECT_EQ(first->chapter.chapter, row.chapter) << row.title;
        EXPECT_EQ(first->number_in_chapter, 1) << row.title;
    }
    EXPECT_FALSE(story_hold(storyboard_hold_count()).has_value());
}

TEST(Storyboard, RollingPassLastsItsHoldsAndPausesAndRepeats) {
    struct PassHolds {
        std::vector<Frame> holds;
        std::vector<Millis> offsets;  // of each hold, from the pass's start
        Millis length = -1;
    };
    std::array<PassHolds, 2> passes;
    HeadlessHost host;
    PassObserver observer;
    observer.frame = [&](const Frame& f, int pass, Millis offset) {
        if (f.reason.kind != PresentKind::hold) return;
        passes.at(static_cast<std::size_t>(pass - 1)).holds.push_back(f);
        passes.at(static_cast<std::size_t>(pass - 1)).offsets.push_back(offset);
    };
    observer.pass_end = [&](int pass, Millis length) { passes.at(static_cast<std::size_t>(pass - 1)).length = length; };
    play_rolling_passes(host, static_cast<int>(passes.size()), observer);

    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        const PassHolds& p = passes[pass];
        ASSERT_EQ(p.holds.size(), static_cast<std::size_t>(slide_holds + chapter_holds)) << pass;
        // The slides hold without pauses between them, and the chapters begin as they end.
        EXPECT_EQ(p.offsets[slide_holds], slide_seconds * 1000) << pass;
        int seconds = 0;
        for (std::size_t k = slide_holds; k < p.holds.size(); ++k) seconds += p.holds[k].reason.value;
        EXPECT_EQ(seconds, chapter_hold_seconds) << pass;
        // Nothing comes between the end of the closing hold and the next pass's slides.
        EXPECT_EQ(p.length, p.offsets.back() + p.holds.back().reason.value * 1000) << pass;
        EXPECT_EQ(p.length, (slide_seconds + chapter_hold_seconds) * 1000 + pass_pause_ms) << pass;
    }
    // Every pass shows the same screens at its holds as the one before; only
    // the first pass's slides open on a cleared screen.
    for (std::size_t k = slide_holds; k < slide_holds + chapter_holds; ++k)
        EXPECT_EQ(passes[0].holds[k].cells, passes[1].holds[k].cells) << k;
}

}  // namespace

}  // namespace kav
