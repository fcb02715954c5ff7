// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The print queue segment: the servers dialog, the queues dialog over it and
// the one restore that closes both.
#include <string>

#include "scenes/browse/print_queues.hpp"
#include "support/admin_screen.hpp"

namespace kav {

namespace {

using kav::test::AdminScreenTest;
using kav::test::attr_run;
using kav::test::hold;
using kav::test::region;

// The screen the segment finds: the View menu has walked to Print queues,
// cleared the caption area and left its status text on row 25.
class PrintQueues : public AdminScreenTest {
protected:
    // The base class has to set up first, since the walk plays on its screen. With the walk done
    // here, before_region and setup_pauses already include it when a test starts.
    void SetUp() override {
        AdminScreenTest::SetUp();
        enter_after(play_view_menu_to_print_queues);
    }
};

TEST_F(PrintQueues, BothDialogsCloseTogetherAndRowTwentyFiveStays) {
    play_manual(show_print_queue_servers);
    ASSERT_EQ(host.hold_count(), 4);
    EXPECT_EQ(host.hold_seconds_total(), 2 + 7 + 3 + 7);
    EXPECT_EQ(host.sleep_total(), setup_pauses);

    const Frame& servers = hold(host, 1);
    EXPECT_EQ(text(servers, 6, 6, 58), "┌──────────── Show Print Queues For... ─────────────┐");
    EXPECT_EQ(text(servers, 8, 13, 41), "Servername [\\\\MARKETING1····]");
    EXPECT_EQ(text(servers, 10, 13, 52), "Visible Servers       Redirected devices");
    EXPECT_EQ(text(servers, 11, 11, 53), "┌─────────────────┐    ┌──────────────────┐");
    EXPECT_EQ(text(servers, 12, 11, 53), "│ MARKETING1      ↑    │ LPT1             ↑");
    EXPECT_EQ(text(servers, 13, 11, 53), "│ SALES1          ▓    │ LPT2             ▓");
    EXPECT_EQ(text(servers, 15, 11, 53), "│                 ▒    │                  ▒");
    EXPECT_EQ(text(servers, 16, 11, 53), "│                 ↓    │                  ↓");
    EXPECT_EQ(text(servers, 17, 11, 53), "└─────────────────┘    └──────────────────┘");
    EXPECT_EQ(attrs(servers, 12, 11, 29), attr_run(0x17, 19));
    EXPECT_EQ(attrs(servers, 12, 30, 33), attr_run(0x30, 4));
    EXPECT_EQ(text(servers, 19, 7, 57), "   < Zoom >                             < Done >   ");
    EXPECT_EQ(attrs(servers, 19, 7, 57), attr_run(0x30, 51));  // nothing highlighted

    const Frame& management = hold(host, 2);
    EXPECT_EQ(text(management, 17, 13, 67).substr(0, 3), "┌");
    EXPECT_EQ(text(management, 19, 14, 63), " View menu.  Each server's Print Queues and Print ");
    EXPECT_EQ(backgrounds(management, 23, 15, 69), std::string(55, '0'));

    // The queues dialog has no shadow: the first one's shows on row 21.
    const Frame& queues = hold(host, 3);
    EXPECT_EQ(text(queues, 6, 2, 78),
              "┌────────────────────── Print Queues for \\\\MARKETING1 ──────────────────────┐");
    EXPECT_EQ(text(queues, 7, 7, 59), "Name                      Job #    Size        Status");
    EXPECT_EQ(text(queues, 9, 5, 75), "│ LASERJET   QUEUE( 2 Jobs )                     * Queue Active *     ↑");
    EXPECT_EQ(text(queues, 11, 6, 75), "    SANVIK                    2   100674         Waiting             ▒");
    EXPECT_EQ(text(queues, 13, 36, 45), "1     9087");
    EXPECT_EQ(text(queues, 16, 74, 76), " ↓ ");
    EXPECT_EQ(attrs(queues, 10, 5, 76), attr_run(0x17, 71) + "30");
    EXPECT_EQ(text(queues, 19, 3, 77), "  <Hold>  <Release>  <Restart>  <Zoom>  <Delete>  <Purge>        < Done >  ");
    EXPECT_EQ(attrs(queues, 19, 3, 77), attr_run(0x30, 75));
    EXPECT_EQ(text(queues, 20, 2, 2) + text(queues, 20, 78, 78), "└┘");
    EXPECT_EQ(backgrounds(queues, 21, 8, 60), std::string(53, '0'));
    EXPECT_EQ(region(queues.cells, {1, 21, 7, 21}), before_region({1, 21, 7, 21}));
    EXPECT_EQ(region(queues.cells, {61, 21, 80, 21}), before_region({61, 21, 80, 21}));
    // The first narration box is gone with no trace in the dialog behind.
    EXPECT_EQ(region(queues.cells, {1, 22, 80, 24}), before_region({1, 22, 80, 24}));

    const Frame& control = hold(host, 4);
    EXPECT_EQ(text(control, 18, 14, 63), " Administrators have full control over the status ");
    EXPECT_EQ(text(control, 21, 13, 13) + text(control, 21, 14, 66), "│" + std::string(53, ' '));

    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(region(hold(host, k).cells, {1, 25, 80, 25}), before_region({1, 25, 80, 25})) << k;
    EXPECT_EQ(region(screen().cells(), {1, 1, 80, 25}), before_region({1, 1, 80, 25}));
}

}  // namespace

}  // namespace kav
