// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The main sequence from chapter c to the hold after the profile dialog: the
// routines' holds in order, their seconds, the pauses between them, and the
// status line each menu walk leaves for the dialogs after it.
#include <string>
#include <string_view>
#include <vector>

#include "driver/demo.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::HeadlessTest;

class SharingSequence : public HeadlessTest {
protected:
    std::vector<const Frame*> ours;

    // Plays a manual pass and keeps the holds of steps 4 to 12: chapter c
    // and the two segments after it.
    void play_pass() {
        host.space_when_idle = true;
        ASSERT_EQ(play(false, [] { kav::play_pass(true); }), std::nullopt);
        for (const Frame* f : host.holds())
            if (is_ours(f->reason)) ours.push_back(f);
    }

    static bool is_ours(const PresentReason& hold) {
        const std::optional<StoryHold> h = story_hold(hold.hold);
        if (!h) return false;
        const Chapter c = h->chapter.chapter;
        return c == Chapter::sharing || c == Chapter::print_queues || c == Chapter::messages;
    }
};

using test::padded;

TEST_F(SharingSequence, StepsFourToTwelveHoldAndPauseAsTheStoryboardSays) {
    play_pass();
    struct Step {
        const char* routine;
        int holds;
        int seconds;
    };
    const Step steps[] = {
        {"play_sharing_chapter", 1, 1},       {"show_shared_resources", 2, 11},
        {"show_share_type_choice", 3, 9},     {"show_share_disk_resource", 3, 9},
        {"show_edit_file_permission", 4, 14}, {"close_shared_resources", 2, 2},
        {"play_sharing_chapter", 1, 3},       {"show_print_queue_servers", 2, 9},
        {"show_print_queues", 2, 10},         {"admin_main_screen", 1, 3},  // step 7
        {"show_send_a_message", 6, 24},       {"show_load_configuration", 2, 9},
        {"admin_main_screen", 1, 3},  // step 12
    };
    std::size_t k = 0;
    int total_seconds = 0;
    for (const Step& step : steps) {
        int seconds = 0;
        for (int n = 0; n < step.holds; ++n, ++k) {
            ASSERT_LT(k, ours.size());
            EXPECT_EQ(hold_name(ours[k]->reason), step.routine) << "hold " << k + 1;
            seconds += ours[k]->reason.value;
        }
        EXPECT_EQ(seconds, step.seconds) << step.routine;
        total_seconds += seconds;
    }
    EXPECT_EQ(ours.size(), 30U);
    EXPECT_EQ(total_seconds, 107);

    // The pauses between chapter c's first hold and step 12's: the walk to
    // This server, 18 typed characters, the walks to Print queues and Send,
    // the second before the message and its 29 characters with one pause
    // after, and the walk to Load profile.
    const int this_server = 300 + 4 * 300 + 400;
    const int print_queues = 300 + 2 * 300 + 400;
    const int send = 200 + 400;
    const int load_profile = 300 + 300 + 400;
    EXPECT_EQ(ours.back()->time - ours.front()->time,
              this_server + 18 * 200 + print_queues + send + 1000 + 30 * 200 + load_profile);

    // Step 7 parks the cursor in the bottom-right cell.
    const Frame& step7 = *ours[20];
    EXPECT_EQ(step7.cursor_x, 80);
    EXPECT_EQ(step7.cursor_y, 25);
}

TEST_F(SharingSequence, EachMenuWalkLeavesItsStatusTextForTheDialogsAfterIt) {
    play_pass();
    ASSERT_EQ(ours.size(), 30U);
    const std::string view = padded(" View local-area network servers", 68);
    const std::string message = padded(" Send a message", 57);
    const std::string config = padded(" Log on to the local-area network", 61);
    struct Case {
        std::size_t from;  // 0-based among our holds
        std::size_t to;
        const std::string* status;
    };
    // The share-disk dialog's shadow (holds 7-9) and the Send a Message
    // dialog's (its first four holds, 22-25) lie on row 25; the status text
    // is whole again after each.
    const Case cases[] = {{1, 5, &view}, {9, 20, &view}, {25, 26, &message}, {27, 29, &config}};
    for (const Case& c : cases)
        for (std::size_t k = c.from; k <= c.to; ++k)
            EXPECT_EQ(test::text(*ours[k], 25, 1, static_cast<int>(c.status->size())), *c.status) << k;
}

}  // namespace

}  // namespace kav
