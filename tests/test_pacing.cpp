// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The command line, the holds in both modes, the quit and suspend keys, and the pause schedule.
#include <string>
#include <vector>

#include "driver/demo.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::HeadlessTest;

TEST(CommandLine, Table) {
    struct Case {
        std::vector<std::string_view> args;
        CommandLine expected;
    };
    const Case cases[] = {
        {{}, CommandLine::rolling},    {{"-m"}, CommandLine::manual}, {{"-m", "extra", "-x"}, CommandLine::manual},
        {{"-M"}, CommandLine::usage},  {{"m"}, CommandLine::usage},   {{"-m "}, CommandLine::usage},
        {{"--m"}, CommandLine::usage}, {{""}, CommandLine::usage},    {{"-x", "-m"}, CommandLine::usage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_command_line(c.args), c.expected) << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

class Pacing : public HeadlessTest {
protected:
    // A scene with an animation pause before each of its holds.
    static void animate_then_hold(int holds, int seconds) {
        for (int i = 0; i < holds; ++i) {
            console_print("%c", 'a' + i);
            sleep_ms(500);
            hold_screen(seconds);
        }
    }
    void expect_quit_screen() {
        EXPECT_EQ(attrs(1, 1, 80), test::attr_run(0x0F, 80));
        EXPECT_EQ(text(13), std::string(80, ' '));
        EXPECT_EQ(screen().cursor_x(), 1);
        EXPECT_EQ(screen().cursor_y(), 3);
    }
};

TEST_F(Pacing, UsageTextGoesToTheHostCursorWithoutTakingTheScreen) {
    const std::vector<std::string_view> args{"-M"};
    int status = -1;
    try {
        run_demo(args);
    } catch (const HeadlessExit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(host.screen_taken());
    EXPECT_EQ(host.teletype_output(), "\nUsage is kavtor [ -m ]\n\nWhere -m means to run in \"manual\" mode");
    EXPECT_EQ(host.stdout_output(), "");
}

TEST_F(Pacing, RollingQuitDuringAnAnimationActsAtTheNextHold) {
    host.key_at(100, 'q');
    const auto status = play(true, [] { animate_then_hold(2, 3); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.hold_count(), 1);
    EXPECT_EQ(host.time(), 500);  // the pause ran out; the hold then read the q at once
    EXPECT_EQ(host.stdout_output(), "");
    expect_quit_screen();
}

TEST_F(Pacing, RollingHoldLastsItsSecondsAndIgnoresOtherKeys) {
    // Upper-case Q and S, Enter outside a suspension and a space mean nothing here.
    host.type("QS\r x");
    host.key_at(1500, 'Q');
    const auto status = play(true, [] {
        hold_screen(2);
        hold_screen(0);
    });
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(host.time(), 2000);
    EXPECT_EQ(host.hold_count(), 2);
}

TEST_F(Pacing, RollingHoldTakesAtMostOneKeyPerCycle) {
    // Five keys waiting: one each 10 ms cycle, so the q is read in the fifth.
    host.type("abcdq");
    const auto status = play(true, [] { hold_screen(1); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.time(), 40);
}

TEST_F(Pacing, IdleRollingHoldSleepsUntilAKeyOrItsEnd) {
    host.key_at(2345, 'x');
    const auto status = play(true, [] { hold_screen(5); });
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(host.time(), 5000);
    // One wait up to the key, the rest of its cycle, one wait to the end:
    // not a wake-up every 10 ms.
    EXPECT_EQ(host.wait_count(), 3);
}

TEST_F(Pacing, SuspensionInTheMiddleOfAHoldLeavesTheRestToRun) {
    host.key_at(2000, 's');
    host.key_at(2600, ' ');  // space and s mean nothing while suspended
    host.key_at(2700, 's');
    host.key_at(7000, '\r');
    const auto status = play(true, [] { hold_screen(5); });
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(host.time(), 10000);
}

TEST_F(Pacing, QuitWhileSuspendedLeavesItsMessageInTheSceneColours) {
    host.key_at(100, 's');
    host.key_at(300, 'q');
    const auto status = play(true, [] {
        console_set_bg(1);
        console_set_fg(14);
        console_clear();
        console_window(10, 10, 20, 12);
        hold_screen(5);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.stdout_output(), "Program terminated prematurely by user!\n");
    // Cleared once, in the scene's colours, with no colour reset and no second clear.
    EXPECT_EQ(attrs(1, 1, 80), test::attr_run(0x1E, 80));
    EXPECT_EQ(attrs(25, 1, 80), test::attr_run(0x1E, 80));
    EXPECT_EQ(screen().cursor_x(), 1);
    EXPECT_EQ(screen().cursor_y(), 1);
}

TEST_F(Pacing, ManualSpacesTypedAheadSatisfyOneHoldEach) {
    host.type("xQS s\r ");
    host.key_at(60000, ' ');
    const auto status = play(false, [] { animate_then_hold(3, 3); });
    EXPECT_EQ(status, std::nullopt);
    const auto holds = host.holds();
    ASSERT_EQ(holds.size(), 3u);
    EXPECT_EQ(holds[0]->time, 500);
    EXPECT_EQ(holds[1]->time, 1000);
    EXPECT_EQ(holds[2]->time, 1500);
    EXPECT_EQ(host.time(), 60000);  // the third hold waited for the viewer
}

TEST_F(Pacing, ManualQuitWritesItsMessageThenClearsWhiteOnBlack) {
    host.type("q");
    const auto status = play(false, [] { animate_then_hold(1, 3); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.stdout_output(), "Program terminated by user!\n");
    expect_quit_screen();
    // The message was written over a screen cleared in the scene's colours.
    const auto& frames = host.frames();
    ASSERT_GE(frames.size(), 2u);
    const Frame& message = frames[frames.size() - 2];
    EXPECT_EQ(message.reason.kind, PresentKind::message);
    EXPECT_EQ(test::attrs(message, 1, 1, 2), "0707");
}

TEST_F(Pacing, ExtendedKeysAreJudgedCodeByCode) {
    struct Case {
        bool rolling;
        std::vector<int> keys;  // waiting when the hold starts
        Millis enter_at;        // 0: no Enter
        std::optional<int> status;
        Millis end;
    };
    const Case cases[] = {
        {true, {0, 113}, 0, 1, 10},  // second code q: quits in the second cycle
        // second code s: suspends; Enter's own 0,28 does not resume, 13 does;
        // then the suspended cycle carries on and the 98 after it run.
        {true, {0, 115, 0, 28}, 1000, std::nullopt, 1990},
        {false, {0, 32}, 0, std::nullopt, 0},  // second code space: advances
        {false, {0, 72}, 0, 1, 0},             // an arrow means nothing; then the keys end
    };
    for (const Case& c : cases) {
        HeadlessHost h;
        console_attach(h);
        for (int k : c.keys) h.key_at(0, k);
        if (c.enter_at > 0) h.key_at(c.enter_at, 13);
        rolling_mode = c.rolling ? 1 : 0;
        console_take_screen();
        std::optional<int> status;
        try {
            hold_screen(1);
        } catch (const HeadlessExit& e) {
            status = e.status;
        }
        EXPECT_EQ(status, c.status) << c.keys[1];
        EXPECT_EQ(h.time(), c.end) << c.keys[1];
    }
    console_attach(host);
}

TEST_F(Pacing, EndedKeySourceRollsOnAndEndsManualAsQuit) {
    EXPECT_EQ(play(true, [] { hold_screen(2); }), std::nullopt);
    EXPECT_EQ(host.time(), 2000);
    EXPECT_EQ(play(false, [] { hold_screen(2); }), 1);
    EXPECT_EQ(host.stdout_output(), "Program terminated by user!\n");
}

TEST_F(Pacing, PausesKeepTheirTotalOnALoadedMachine) {
    host.oversleep = 3;  // every wait wakes 3 ms late
    const auto status = play(true, [] {
        for (int i = 0; i < 100; ++i) sleep_ms(10);
        hold_screen(2);
    });
    EXPECT_EQ(status, std::nullopt);
    // Deadlines, not summed sleeps: the lateness is paid once, not 300 times.
    EXPECT_EQ(host.time(), 3000 + 3);
}

}  // namespace

namespace {

TEST_F(Pacing, EachHoldTakesTheNextPlaceOfItsChapterInTheStoryboard) {
    host.space_when_idle = true;
    ASSERT_EQ(play(false,
                   [] {
                       begin_chapter(Chapter::closing);  // one hold, the table's last
                       hold_screen(8);
                       hold_screen(1);  // one more than the table has
                       begin_chapter(Chapter::sharing);
                       hold_screen(1);
                       hold_screen(4);
                   }),
              std::nullopt);
    const auto holds = host.holds();
    ASSERT_EQ(holds.size(), 4u);
    const int sharing = first_hold_of(Chapter::sharing);
    EXPECT_EQ(holds[0]->reason.hold, storyboard_hold_count() - 1);
    EXPECT_EQ(holds[1]->reason.hold, -1);
    EXPECT_EQ(holds[2]->reason.hold, sharing);
    EXPECT_EQ(holds[3]->reason.hold, sharing + 1);
    EXPECT_EQ(hold_name(holds[0]->reason), "draw_closing_text");
    EXPECT_EQ(hold_name(holds[1]->reason), "");
    EXPECT_EQ(hold_name(holds[3]->reason), "show_shared_resources");
}

}  // namespace

}  // namespace kav
