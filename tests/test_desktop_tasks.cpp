// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapters f and g: scheduled tasks and remote execution, played one after
// the other as a pass plays them.
#include <string>
#include <vector>

#include "scenes/desktop/server_tasks.hpp"
#include "support/desktop.hpp"

namespace kav {

namespace {

using kav::test::attr_run;
using kav::test::hold;
using kav::test::desktop::BarCell;
using kav::test::desktop::Bars;
using kav::test::desktop::expect_narration_box;
using kav::test::desktop::lit_bars;

// What each chapter took: holds, hold seconds and the clock spent outside holds.
struct ChapterCost {
    // Equality and the stream operator let EXPECT_EQ compare a whole chapter at once and print
    // both sides in words when they differ.
    int holds = 0;
    std::int64_t hold_seconds = 0;
    Millis pause_ms = 0;
    friend bool operator==(const ChapterCost&, const ChapterCost&) = default;
};

std::ostream& operator<<(std::ostream& os, const ChapterCost& c) {
    return os << c.holds << " holds, " << c.hold_seconds << " s, " << c.pause_ms << " ms of pauses";
}

class TasksChapters : public test::desktop::DesktopTest {
protected:
    ChapterCost scheduled;
    ChapterCost remote;
    // Index into host.frames() where the remote execution chapter begins.
    std::size_t remote_first_frame = 0;

    // Both chapters run inside one play call, so the second starts on the screen and host totals
    // that the first leaves. The frame count has to be taken between them, as it is the border
    // that splits the recorded frames into two walks.
    void play_both(bool rolling) {
        play(rolling, [this] {
            scheduled = measure(play_scheduled_tasks_chapter);
            remote_first_frame = host.frames().size();
            remote = measure(play_remote_run_chapter);
        });
    }

    // The host's counters run on across chapters, so a chapter's cost is the difference between
    // readings taken before and after it.
    ChapterCost measure(void (*chapter)()) {
        const int holds = host.hold_count();
        const std::int64_t seconds = host.hold_seconds_total();
        const Millis slept = host.sleep_total();
        chapter();
        ChapterCost c;
        c.holds = host.hold_count() - holds;
        c.hold_seconds = host.hold_seconds_total() - seconds;
        // Rolling holds count as sleep and must come off again. The scheduled chapter sleeps 20900
        // ms when rolling, and 20900 - 19000 leaves 1900 ms of pauses; in manual mode the clock
        // shows 1900 to begin with, so nothing is subtracted.
        const Millis in_holds = rolling_mode != 0 ? c.hold_seconds * 1000 : 0;
        c.pause_ms = host.sleep_total() - slept - in_holds;
        return c;
    }

    // The select bar at each pause of a chapter's walk, and the pause's length.
    struct Step {
        // The length sits beside the lit bars, so a right pause on the wrong row fails as clearly
        // as a wrong pause on the right one.
        int ms;
        Bars lit;
        friend bool operator==(const Step&, const Step&) = default;
        friend std::ostream& operator<<(std::ostream& os, const Step& s) {
            os << s.ms << " ms on";
            for (const BarCell& b : s.lit) os << ' ' << b;
            return os;
        }
    };
    // Takes frames from up to but not including to, so the two chapters' ranges meet at
    // remote_first_frame without sharing a frame. Since lit_bars carries expectations of its own,
    // a half-drawn bar at a pause fails here even before the steps are compared.
    std::vector<Step> walk(std::size_t from, std::size_t to) const {
        std::vector<Step> out;
        for (std::size_t i = from; i < to; ++i) {
            const Frame& f = host.frames()[i];
            if (f.reason.kind == PresentKind::sleep) out.push_back({f.reason.value, lit_bars(f.cells)});
        }
        return out;
    }
};

// The walks keep their pauses in manual mode too: five steps of 300 ms and
// 400 ms on the target, or six and 400.
TEST_F(TasksChapters, ManualHoldsAndPauses) {
    play_both(false);
    EXPECT_EQ(scheduled, (ChapterCost{4, 19, 5 * 300 + 400}));
    EXPECT_EQ(remote, (ChapterCost{5, 23, 6 * 300 + 400}));
    // The first four holds are the scheduled chapter's, 3 + 7 + 2 + 7 = 19 seconds, and the other
    // five are the remote one's, 3 + 7 + 4 + 6 + 3 = 23. The tests below rely on this numbering:
    // hold 5 is the remote chapter's first.
    EXPECT_EQ(hold_seconds(), (std::vector<int>{3, 7, 2, 7, 3, 7, 4, 6, 3}));
}

TEST_F(TasksChapters, RollingHoldsAndPauses) {
    // The costs equal the manual ones, which shows that the mode changes how holds are waited out
    // but neither their lengths nor the walk's pauses.
    play_both(true);
    EXPECT_EQ(scheduled, (ChapterCost{4, 19, 5 * 300 + 400}));
    EXPECT_EQ(remote, (ChapterCost{5, 23, 6 * 300 + 400}));
}

TEST_F(TasksChapters, SelectBarWalks) {
    play_both(false);
    std::vector<Step> scheduled_walk;
    std::vector<Step> remote_walk;
    // The bar enters the start pane on row 13 and goes down a row per step. Six rows to 18 give
    // five pauses of 300 ms and the 400 on the target; the remote target on row 19 takes one step
    // more.
    for (int row = 13; row <= 18; ++row) scheduled_walk.push_back({row == 18 ? 400 : 300, {{row, false}}});
    for (int row = 13; row <= 19; ++row) remote_walk.push_back({row == 19 ? 400 : 300, {{row, false}}});
    EXPECT_EQ(walk(0, remote_first_frame), scheduled_walk);
    EXPECT_EQ(walk(remote_first_frame, host.frames().size()), remote_walk);

    // Each walk ends with the bar on its target, the cursor on the bar's last cell.
    for (const auto& [last_sleep_hold, row] : {std::pair{2, 18}, std::pair{6, 19}}) {
        // A pause carries the number of the last hold before it, so 2 and 6 pick out the two
        // walks. The loop keeps overwriting the pointer and ends on the walk's final pause, the
        // one on the target.
        const Frame* arrival = nullptr;
        for (const Frame& f : host.frames())
            if (f.hold_index == last_sleep_hold && f.reason.kind == PresentKind::sleep) arrival = &f;
        ASSERT_NE(arrival, nullptr);
        EXPECT_EQ(arrival->cursor_x, 34);
        EXPECT_EQ(arrival->cursor_y, row);
        // Entries the bar passed are redrawn white on black over all 30 columns.
        for (int y = 13; y < row; ++y) EXPECT_EQ(test::attrs(*arrival, y, 5, 34), attr_run(0x0F, 30)) << y;
        // The bar's old place in the running pane, lit at the chapter's first hold, must have been
        // put out in the same white on black.
        EXPECT_EQ(test::attrs(*arrival, 13, 45, 74), attr_run(0x0F, 30));
    }
}

TEST_F(TasksChapters, ScheduledTasksScreens) {
    play_both(false);
    // This first hold serves as the reference picture of the selector for the comparisons below.
    const Frame& selector = hold(host, 1);
    EXPECT_EQ(lit_bars(selector.cells), (Bars{{13, true}}));

    expect_narration_box(hold(host, 2), {13, 18, 68, 24},
                         {{19, "  Kestrovanne allows the administrator to schedule"},
                          {20, "  tasks that will run at prescribed times of the"},
                          {21, "  day or days of the week.  Examples of such tasks"},
                          {22, "  may be backups, starting or stopping a service"},
                          {23, "  or sending a message to a user or group."}});
    // The box begins in column 13, so the first twelve columns of row 18 must still show the
    // selector, cutting the entry off after "View Sch".
    EXPECT_EQ(test::text(hold(host, 2), 18, 1, 12), "│  ■View Sch");

    // The walk's first pause: the saved rectangle, one column wider than the
    // box, has put the selector back cell for cell; only the two bars moved.
    const Frame* first_step = nullptr;
    // The null check makes this keep the earliest match, the pause right after the box has gone,
    // where the search in the walk test keeps the latest.
    for (const Frame& f : host.frames())
        if (!first_step && f.hold_index == 2 && f.reason.kind == PresentKind::sleep) first_step = &f;
    ASSERT_NE(first_step, nullptr);
    for (int y = 1; y <= 25; ++y) {
        // On row 13 the bar has moved from the running pane to the start pane, so its colours
        // differ by design. Its text must not, and is compared after the loop.
        if (y == 13) continue;
        EXPECT_EQ(test::text(*first_step, y), test::text(selector, y)) << y;
        EXPECT_EQ(test::attrs(*first_step, y), test::attrs(selector, y)) << y;
    }
    EXPECT_EQ(test::text(*first_step, 13), test::text(selector, 13));

    const Frame& at = hold(host, 3);
    const char* listing[] = {
        "[C:\\]at",
        "",
        "Status ID   Day                     Time    Command Line",
        "-------------------------------------------------------------------------------",
        "       1   Next TH                 11:00   Net Send Users The lunch meeting...",
        "       2   Each T W TH             22:00   Backup C:*.* D:*.* E:*.*",
        "       3   Today                   11:40   Net Send Users The server will b...",
        "       4   Each M W F               5:00   Net Load profile.pro",
        "",
        "[C:\\]",
    };
    for (int y = 2; y <= 25; ++y) {
        // The ten strings cover rows 2-11. The condition keeps the index inside the array and
        // expects blank rows from 12 down.
        const std::string line = y <= 11 ? listing[y - 2] : "";
        EXPECT_EQ(test::text(at, y), test::padded(line, 80)) << y;
        EXPECT_EQ(test::attrs(at, y), attr_run(0x0F, 80)) << y;
    }
    EXPECT_EQ(test::text(at, 1, 3, 6), "Avix");
    // Columns: number 8, days from 12, time ending in 40, command from 44.
    for (int y = 6; y <= 9; ++y) {
        // The task number follows from the row, so row 6 shows 1 and row 9 shows 4.
        EXPECT_EQ(test::text(at, y, 1, 11), "       " + std::to_string(y - 5) + "   ") << y;
        EXPECT_NE(test::text(at, y, 12, 12), " ") << y;
        // Times are aligned on their right end, so the colon stays in column 38 for 5:00 as well
        // as for 11:00.
        EXPECT_EQ(test::text(at, y, 38, 38), ":") << y;
        EXPECT_EQ(test::text(at, y, 41, 43), "   ") << y;
        EXPECT_NE(test::text(at, y, 44, 44), " ") << y;
    }
    // Picks the first letter of each heading word. Day and Command stand in columns 13 and 45, one
    // to the right of the data below them, so lining the headings up with the data would fail
    // here.
    EXPECT_EQ(test::text(at, 4, 1, 1) + test::text(at, 4, 8, 8) + test::text(at, 4, 13, 13) +
                  test::text(at, 4, 37, 37) + test::text(at, 4, 45, 45) + test::text(at, 4, 53, 53),
              "SIDTCL");
    EXPECT_EQ(at.cursor_x, 6);
    EXPECT_EQ(at.cursor_y, 11);

    const Frame& example = hold(host, 4);
    expect_narration_box(
        example, {14, 18, 66, 23},
        {{20, "  This example shows the \"AT\" command and the"}, {21, "  format for four scheduled tasks."}});
    // The box starts on row 18, so the listing, which ends with the prompt on row 11, has to stay
    // readable above it.
    for (int y = 1; y <= 17; ++y) EXPECT_EQ(test::text(example, y), test::text(at, y)) << y;

    const Frame& again = hold(host, 5);
    // The colours of the whole screen must match the first hold, so the walk's white entries and
    // the prompt's black rows may leave no trace. The bar is back on row 13 of the running pane,
    // not on the entry just visited.
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(test::attrs(again, y), test::attrs(selector, y)) << y;
    EXPECT_EQ(lit_bars(again.cells), (Bars{{13, true}}));
}

TEST_F(TasksChapters, RemoteRunStartsOnTheSelectorTheScheduledChapterLeaves) {
    play_both(false);
    // The remote-run chapter opens on the selector as the scheduled-tasks
    // chapter leaves it, and draws nothing else before its first box.
    const Frame& left = hold(host, 5);
    const Frame& option = hold(host, 6);
    for (int y = 1; y <= 25; ++y) {
        // The box spans columns 14-66, so these two strips are what stays visible on either side
        // of it. They are compared on all rows, including those the box occupies.
        for (auto [x1, x2] : {std::pair{1, 13}, std::pair{67, 80}}) {
            EXPECT_EQ(test::text(option, y, x1, x2), test::text(left, y, x1, x2)) << y;
            EXPECT_EQ(test::attrs(option, y, x1, x2), test::attrs(left, y, x1, x2)) << y;
        }
    }
    for (int y = 1; y <= 17; ++y) EXPECT_EQ(test::attrs(option, y), test::attrs(left, y)) << y;
    // The bar is still in the running pane while the box is up; it crosses to the start pane only
    // in the walk that follows this hold.
    EXPECT_EQ(lit_bars(option.cells), (Bars{{13, true}}));
    expect_narration_box(option, {14, 18, 66, 23},
                         {{19, "  When a server is installed, several options"},
                          {20, "  are set.  The \"Farjob\" option allows servers"},
                          {21, "  to execute jobs submitted from the workstations."}});

    const Frame& output = hold(host, 7);
    const char* lines[] = {"[C:\\]Farjob index.exe", "", "Database is being reindexed.", "", "[C:\\]"};
    for (int y = 2; y <= 25; ++y) {
        // Five strings for rows 2-6, with the same guard on the index as for the task listing. The
        // output ends on a fresh prompt, which puts the cursor in column 6 of row 6.
        const std::string line = y <= 6 ? lines[y - 2] : "";
        EXPECT_EQ(test::text(output, y), test::padded(line, 80)) << y;
    }
    EXPECT_EQ(output.cursor_x, 6);
    EXPECT_EQ(output.cursor_y, 6);

    const Frame& explained = hold(host, 8);
    expect_narration_box(explained, {11, 18, 70, 24},
                         {{19, "  Output from the \"Farjob\" program is shown on the"},
                          {20, "  workstation, although the program is running on the"},
                          {21, "  server.  This is a valuable feature for compute bound"},
                          {22, "  processes, such as compiles, report generation,"},
                          {23, "  database indexing and printer output formatting."}});
    // The program's output ends on row 6, well above the box, and must stay unchanged while the
    // box explains it.
    for (int y = 1; y <= 17; ++y) EXPECT_EQ(test::text(explained, y), test::text(output, y)) << y;

    // The chapter closes on a redrawn selector with the bar back at its starting place. Row 19 is
    // the walk's target and was also covered by the last box, so its text shows whether the entry
    // came back whole.
    EXPECT_EQ(lit_bars(hold(host, 9).cells), (Bars{{13, true}}));
    EXPECT_EQ(test::text(hold(host, 9), 19), test::text(hold(host, 1), 19));
}

}  // namespace

}  // namespace kav
