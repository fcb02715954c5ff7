// The print queue segment: the servers dialog, the queues dialog over it and
// the one restore that closes both.
#include <string>

#include "kit/frames.hpp"
#include "scenes/admin_menus/admin_menus.hpp"
#include "scenes/browse/print_queues.hpp"
#include "support/headless.hpp"

namespace {

using kav::test::attr_run;
using kav::test::hold;

// Rows t..b, columns l..r of a screen as text and attributes.
std::string region(const kav::CellGrid& cells, kav::Rect r) {
    std::string out;
    for (int y = r.t; y <= r.b; ++y)
        out += std::to_string(y) + " " + kav::row_text(cells, y, r.l, r.r) + " " + kav::row_attrs(cells, y, r.l, r.r) + "\n";
    return out;
}

// The administrator's screen as the segment finds it: the View menu has
// walked to Print queues, cleared the caption area and left its status text.
class PrintQueues : public kav::test::HeadlessTest {
protected:
    kav::CellGrid before{};
    kav::Millis setup_pauses = 0;

    void SetUp() override {
        HeadlessTest::SetUp();
        host.space_when_idle = true;
        kav::console_take_screen();
        show_admin_main_screen();
        play_view_menu_to_print_queues();
        setup_pauses = host.sleep_total();
        before = screen().cells();
    }

    // Rows of a presented frame (the base fixture's text and attrs read the live screen).
    static std::string text(const kav::Frame& f, int y, int x1, int x2) { return kav::test::text(f, y, x1, x2); }
    static std::string attrs(const kav::Frame& f, int y, int x1, int x2) { return kav::test::attrs(f, y, x1, x2); }
    // The background digit of each cell: a shadow is black blanks whatever
    // foreground it was cleared in.
    static std::string backgrounds(const kav::Frame& f, int y, int x1, int x2) {
        const std::string hex = attrs(f, y, x1, x2);
        std::string out;
        for (std::size_t i = 0; i < hex.size(); i += 2) out += hex[i];
        return out;
    }
};

TEST_F(PrintQueues, BothDialogsCloseTogetherAndRowTwentyFiveStays) {
    ASSERT_EQ(play(false, show_print_queue_servers), std::nullopt);
    ASSERT_EQ(host.hold_count(), 4);
    EXPECT_EQ(host.hold_seconds_total(), 2 + 7 + 3 + 7);
    EXPECT_EQ(host.sleep_total(), setup_pauses);

    const kav::Frame& servers = hold(host, 1);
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

    const kav::Frame& management = hold(host, 2);
    EXPECT_EQ(text(management, 17, 13, 67).substr(0, 3), "┌");
    EXPECT_EQ(text(management, 19, 14, 63), " View menu.  Each server's Print Queues and Print ");
    EXPECT_EQ(backgrounds(management, 23, 15, 69), std::string(55, '0'));

    // The queues dialog has no shadow: the first one's shows on row 21.
    const kav::Frame& queues = hold(host, 3);
    EXPECT_EQ(text(queues, 6, 2, 78),
              "┌────────────────────── Print Queues for \\\\MARKETING1 ──────────────────────┐");
    EXPECT_EQ(text(queues, 7, 7, 59), "Name                      Job #    Size        Status");
    EXPECT_EQ(text(queues, 9, 5, 75),
              "│ LASERJET   QUEUE( 2 Jobs )                     * Queue Active *     ↑");
    EXPECT_EQ(text(queues, 11, 6, 75), "    SANVIK                    2   100674         Waiting             ▒");
    EXPECT_EQ(text(queues, 13, 36, 45), "1     9087");
    EXPECT_EQ(text(queues, 16, 74, 76), " ↓ ");
    EXPECT_EQ(attrs(queues, 10, 5, 76), attr_run(0x17, 71) + "30");
    EXPECT_EQ(text(queues, 19, 3, 77),
              "  <Hold>  <Release>  <Restart>  <Zoom>  <Delete>  <Purge>        < Done >  ");
    EXPECT_EQ(attrs(queues, 19, 3, 77), attr_run(0x30, 75));
    EXPECT_EQ(text(queues, 20, 2, 2) + text(queues, 20, 78, 78), "└┘");
    EXPECT_EQ(backgrounds(queues, 21, 8, 60), std::string(53, '0'));
    EXPECT_EQ(region(queues.cells, {1, 21, 7, 21}), region(before, {1, 21, 7, 21}));
    EXPECT_EQ(region(queues.cells, {61, 21, 80, 21}), region(before, {61, 21, 80, 21}));
    // The first narration box is gone with no trace in the dialog behind.
    EXPECT_EQ(region(queues.cells, {1, 22, 80, 24}), region(before, {1, 22, 80, 24}));

    const kav::Frame& control = hold(host, 4);
    EXPECT_EQ(text(control, 18, 14, 63), " Administrators have full control over the status ");
    EXPECT_EQ(text(control, 21, 13, 13) + text(control, 21, 14, 66), "│" + std::string(53, ' '));

    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(region(hold(host, k).cells, {1, 25, 80, 25}), region(before, {1, 25, 80, 25})) << k;
    EXPECT_EQ(region(screen().cells(), {1, 1, 80, 25}), region(before, {1, 1, 80, 25}));
}

}  // namespace
