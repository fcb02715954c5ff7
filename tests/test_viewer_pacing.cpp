// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "console/term_output.hpp"
#include "console/viewer_pacing.hpp"
#include "tools/passes.hpp"

namespace kav {

namespace {

constexpr std::string_view query = "\x1b[6n";

TEST(ViewerPacing, OnlyATerminalThatAnsweredTheProbeIsPaced) {
    ProbeAnswers none;
    EXPECT_FALSE(answers_position_queries(none));
    none.direct_colour = true;  // answers, but not to the position query
    none.sync_mode = 2;
    EXPECT_FALSE(answers_position_queries(none));
    ProbeAnswers widths;
    widths.widths[2] = 1;
    EXPECT_TRUE(answers_position_queries(widths));
    ProbeAnswers utf8;
    utf8.utf8_advance = 2;
    EXPECT_TRUE(answers_position_queries(utf8));
    ProbeAnswers rep;
    rep.rep_advance = 1;
    EXPECT_TRUE(answers_position_queries(rep));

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
    EXPECT_EQ(p.answer_wait(), 32 * wait);
    t += p.answer_wait();
    EXPECT_EQ(p.frame_sent(t), "");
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

TEST(ViewerPacing, ATerminalThatAnswersTheProbeOnlyLateIsPacedFromItsAnswer) {
    // The probe gave up on three position queries asked at 0.
    ViewerPacing p;
    p.probe_unanswered(3, 0);
    EXPECT_EQ(p.frame_sent(100), "");
    // The first late answers start pacing, the wait twice their round trip.
    p.answers_taken(2, 2500);
    EXPECT_TRUE(p.active());
    EXPECT_EQ(p.answer_wait(), 5000);
    EXPECT_EQ(p.frame_sent(2600), query);
    EXPECT_FALSE(p.ready(2700));
    // The probe's last answer frees the frame early, once; the frame's own
    // answer then changes nothing, and the next frame waits for its own.
    p.answers_taken(1, 2700);
    EXPECT_TRUE(p.ready(2700));
    p.answers_taken(1, 3000);
    EXPECT_EQ(p.frame_sent(3100), query);
    p.answers_taken(1, 3200);
    EXPECT_TRUE(p.ready(3200));
    // A terminal that answered in time is paced by every answer: one it
    // never gives to the probe takes no frame's answer.
    ViewerPacing q(true);
    q.probe_unanswered(1, 0);
    EXPECT_EQ(q.frame_sent(10), query);
    q.answers_taken(1, 400);
    EXPECT_FALSE(q.awaiting());
    EXPECT_EQ(q.answer_wait(), ViewerPacing::shortest_wait);
}

TEST(ViewerPacing, TheProbesAnswersAreGivenUpOnceLost) {
    ViewerPacing p;
    p.probe_unanswered(2, 1000);
    EXPECT_FALSE(p.give_up_probe_answers(1000 + ViewerPacing::lost_after - 1));
    EXPECT_TRUE(p.give_up_probe_answers(1000 + ViewerPacing::lost_after));
    EXPECT_FALSE(p.give_up_probe_answers(1000 + ViewerPacing::lost_after));
    // What looks like an answer after that starts nothing.
    p.answers_taken(1, 200'000);
    EXPECT_FALSE(p.active());
    ViewerPacing none;
    none.probe_unanswered(0, 0);
    EXPECT_FALSE(none.give_up_probe_answers(1'000'000));
    none.answers_taken(1, 1'000'001);
    EXPECT_FALSE(none.active());
}

// A rolling pass on a virtual clock through a link that buffers whatever is
// sent (as ssh's channel and the sockets do) to a viewer that reads a fixed
// number of bytes a second and answers the position query once it has read
// up to it. The host's rule, as the terminal host applies it: the newest
// frame is rendered and sent when pacing lets it go, the frames due
// meanwhile as one difference.
struct LinkRun {
    // At the end of each hold (just before the next is due): how many holds
    // the viewer's screen was behind, and how long it had been out of date.
    std::vector<int> holds_behind;
    std::vector<Millis> out_of_date;
};

struct PassFrame {
    Millis time;
    int hold_index;
    bool hold;
    CellGrid cells;
    int cursor_x, cursor_y;
};

const std::vector<PassFrame>& rolling_pass() {
    static const std::vector<PassFrame> frames = [] {
        std::vector<PassFrame> out;
        HeadlessHost host;
        PassObserver observer;
        observer.frame = [&](const Frame& f, int, Millis offset) {
            out.push_back({offset, f.hold_index, f.reason.kind == PresentKind::hold, f.cells, f.cursor_x, f.cursor_y});
        };
        play_rolling_passes(host, 1, observer);
        return out;
    }();
    return frames;
}

// How the viewer's terminal answered the start-up probe.
enum class Probe : std::uint8_t { in_time, late, never };

// The probe's questions on the way to the viewer: what it reads before its
// answer can come.
constexpr std::size_t probe_bytes = 300;

LinkRun run_link(Probe probe, int bytes_per_second) {
    const std::vector<PassFrame>& frames = rolling_pass();
    constexpr Millis step = 10;
    TermRenderer renderer(ColourMode::indexed256);
    ViewerPacing pacing(probe == Probe::in_time);
    struct InFlight {
        std::size_t bytes;
        std::size_t frame;
        bool query;
    };
    std::deque<InFlight> link;
    std::size_t next = 0;   // the first frame not yet due
    std::size_t sent = 0;   // frames sent so far (the newest due when sent)
    std::size_t shown = 0;  // the frame on the viewer's screen, plus one
    std::size_t read_budget = 0;
    LinkRun run;
    std::size_t holds_seen = 0;
    if (probe == Probe::late) pacing.probe_unanswered(1, 0);
    link.push_back({probe_bytes, 0, probe == Probe::late});
    std::string first = renderer.take_screen();
    link.push_back({first.size(), 0, false});
    for (Millis t = 0; next < frames.size() || !link.empty(); t += step) {
        while (next < frames.size() && frames[next].time <= t) ++next;
        if (next > sent && pacing.ready(t)) {
            const PassFrame& f = frames[next - 1];
            std::string bytes = renderer.render(f.cells, f.cursor_x, f.cursor_y);
            const bool asks = !pacing.frame_sent(t).empty();
            link.push_back({bytes.size() + (asks ? query.size() : 0), next, asks});
            sent = next;
        }
        read_budget += static_cast<std::size_t>(bytes_per_second) * step / 1000;
        while (!link.empty() && read_budget >= link.front().bytes) {
            read_budget -= link.front().bytes;
            if (link.front().frame > 0) shown = link.front().frame;
            if (link.front().query) pacing.answers_taken(1, t);
            link.pop_front();
        }
        if (!link.empty()) {
            link.front().bytes -= read_budget;
            read_budget = 0;
        }
        // The end of each hold: the moment the next frame is due.
        while (holds_seen < frames.size() && holds_seen + 1 < next) {
            const std::size_t k = holds_seen++;
            if (!frames[k].hold) continue;
            const int due = frames[k].hold_index;
            const int on_screen = shown == 0 ? 0 : frames[shown - 1].hold_index;
            run.holds_behind.push_back(due - on_screen);
            run.out_of_date.push_back(shown < frames.size() ? std::max<Millis>(0, t - frames[shown].time) : 0);
        }
        if (next == frames.size() && t > frames.back().time + 600'000) break;
    }
    return run;
}

int most(const std::vector<int>& v) { return *std::max_element(v.begin(), v.end()); }
Millis most(const std::vector<Millis>& v, std::size_t from = 0) {
    return *std::max_element(v.begin() + static_cast<std::ptrdiff_t>(from), v.end());
}

TEST(ViewerPacingOnASlowLink, AViewerOf1280BytesASecondIsAtMostOneHoldBehind) {
    const LinkRun paced = run_link(Probe::in_time, 1280);
    ASSERT_GT(paced.holds_behind.size(), 100U);
    EXPECT_LE(most(paced.holds_behind), 1);
}

TEST(ViewerPacingOnASlowLink, AViewerOf160BytesASecondStaysWithinTwoScreensOfThePass) {
    const LinkRun unpaced = run_link(Probe::never, 160);
    const std::size_t last_third = unpaced.out_of_date.size() * 2 / 3;
    // Unpaced, the backlog grows: minutes behind by the end of the pass.
    EXPECT_GT(most(unpaced.out_of_date, last_third), 4 * 60'000);
    // Paced, a screen is out of date for at most the time of the screen on
    // its way and the next one (3 to 4 KB each at 160 bytes a second in the
    // busiest minute), within the longest wait, however long the pass runs.
    // A viewer this slow reads the probe's questions only after the probe
    // has given up on them: paced from its late answer, it keeps the same
    // bound.
    for (const Probe probe : {Probe::in_time, Probe::late}) {
        const LinkRun paced = run_link(probe, 160);
        ASSERT_EQ(paced.out_of_date.size(), unpaced.out_of_date.size());
        EXPECT_LE(most(paced.out_of_date), ViewerPacing::longest_wait) << static_cast<int>(probe);
        EXPECT_GT(most(unpaced.out_of_date, last_third), 3 * most(paced.out_of_date)) << static_cast<int>(probe);
    }
}

}  // namespace

}  // namespace kav
