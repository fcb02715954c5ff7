// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <gtest/gtest.h>

#include <string>

#include "console/viewer_pacing.hpp"

namespace kav {

namespace {

constexpr std::string_view query = "\x1b[6n";

TEST(ViewerPacing, OnlyATerminalThatAnsweredTheProbeIsPaced) {
    ProbeAnswers none;
    EXPECT_FALSE(answers_position_queries(none));
    none.direct_colour = none.palette = true;  // answers, but not to the position query
    EXPECT_FALSE(answers_position_queries(none));
    ProbeAnswers widths;
    widths.widths[2] = 1;
    EXPECT_TRUE(answers_position_queries(widths));
    ProbeAnswers utf8;
    utf8.utf8_advance = 2;
    EXPECT_TRUE(answers_position_queries(utf8));

    ViewerPacing off;
    for (Millis t : {0, 1, 2}) {
        EXPECT_TRUE(off.ready(t));
        EXPECT_EQ(off.frame_sent(t), "");
    }
    EXPECT_FALSE(off.awaiting());
    EXPECT_EQ(off.deadline(), std::nullopt);
}

TEST(ViewerPacing, EachFrameWaitsForTheAnswerToTheOneBefore) {
    ViewerPacing p(true);
    EXPECT_TRUE(p.ready(0));
    EXPECT_EQ(p.frame_sent(100), query);
    EXPECT_TRUE(p.awaiting());
    EXPECT_FALSE(p.ready(101));
    EXPECT_EQ(p.deadline(), 100 + ViewerPacing::shortest_wait);
    p.answered(150);
    EXPECT_FALSE(p.awaiting());
    EXPECT_TRUE(p.ready(150));
    EXPECT_EQ(p.deadline(), std::nullopt);
    // A quick terminal keeps the shortest wait.
    EXPECT_EQ(p.answer_wait(), ViewerPacing::shortest_wait);
    EXPECT_EQ(p.frame_sent(150), query);
    EXPECT_FALSE(p.ready(151));
}

TEST(ViewerPacing, WithoutAnAnswerEachFrameWaitsTwiceAsLongAndAsksNothing) {
    ViewerPacing p(true);
    const Millis wait = ViewerPacing::shortest_wait;
    EXPECT_EQ(p.frame_sent(0), query);
    EXPECT_FALSE(p.ready(wait - 1));
    EXPECT_TRUE(p.ready(wait));
    // The frames on the deadline ask nothing: the first answer is still due.
    Millis t = 0;
    for (Millis next : {wait, 2 * wait, 4 * wait, 8 * wait, 16 * wait}) {
        EXPECT_EQ(p.deadline(), t + next);
        EXPECT_FALSE(p.ready(t + next - 1));
        t += next;
        EXPECT_EQ(p.frame_sent(t), "") << t;
        EXPECT_TRUE(p.awaiting());
    }
    EXPECT_EQ(p.answer_wait(), ViewerPacing::longest_wait);
    // The late answer frees the next frame, and the wait is twice the round
    // trip it took, up to its bound.
    p.answered(t + 500);
    EXPECT_TRUE(p.ready(t + 500));
    EXPECT_EQ(p.answer_wait(), ViewerPacing::longest_wait);
    EXPECT_EQ(p.frame_sent(t + 600), query);
    EXPECT_FALSE(p.ready(t + 600 + ViewerPacing::longest_wait - 1));
}

TEST(ViewerPacing, TheWaitGrowsToTheSlowestRoundTripWithinItsBound) {
    ViewerPacing p(true);
    Millis t = 0;
    const Millis trips[] = {200, 4000, 300, 90'000};
    const Millis waits[] = {ViewerPacing::shortest_wait, 8000, 8000, ViewerPacing::longest_wait};
    for (std::size_t k = 0; k < std::size(trips); ++k) {
        EXPECT_EQ(p.frame_sent(t), query);
        t += trips[k];
        p.answered(t);
        EXPECT_EQ(p.answer_wait(), waits[k]) << "round trip " << trips[k];
    }
}

TEST(ViewerPacing, ALostAnswerIsAskedForAgain) {
    ViewerPacing p(true);
    EXPECT_EQ(p.frame_sent(0), query);
    Millis t = 0;
    for (;;) {
        t = *p.deadline();
        if (t >= ViewerPacing::lost_after) break;
        EXPECT_EQ(p.frame_sent(t), "") << t;
    }
    EXPECT_EQ(p.frame_sent(t), query);
    // Asked again, the wait starts short again.
    EXPECT_EQ(p.deadline(), t + ViewerPacing::shortest_wait);
    p.answered(t + 10);
    EXPECT_TRUE(p.ready(t + 10));
}

TEST(ViewerPacing, AnUnsentQueryIsNotWaitedFor) {
    ViewerPacing p(true);
    EXPECT_EQ(p.frame_sent(0), query);
    p.forget();
    EXPECT_TRUE(p.ready(1));
    EXPECT_EQ(p.frame_sent(1), query);
    // An answer nobody waits for changes nothing.
    p.answered(2);
    p.answered(50'000);
    EXPECT_EQ(p.answer_wait(), ViewerPacing::shortest_wait);
}

}  // namespace

}  // namespace kav
