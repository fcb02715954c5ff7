// Chapter b: its narration boxes, and the chapter played whole on the
// headless host, in both modes.
#include <string>
#include <vector>

#include "kit/frames.hpp"
#include "scenes/browse/login_chapter.hpp"
#include "support/headless.hpp"

namespace {

using kav::Rect;
using kav::test::attr_run;
using kav::test::HeadlessTest;

constexpr std::uint8_t narration_attr = 0x1F;  // white on blue

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class Narration : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        kav::console_take_screen();
    }
    static void light_grey_screen() {
        console_window(1, 1, 80, 25);
        console_set_bg(7);
        console_set_fg(0);
        console_clear();
    }
};

TEST_F(Narration, EveryBoxHasItsFrameShadowAndRows) {
    struct Row {
        int y;
        const char* text;
    };
    struct Case {
        const char* name;
        void (*caption)();
        Rect frame;
        bool shadow;
        std::vector<Row> rows;
    };
    constexpr Rect standard{14, 17, 66, 22};
    const Case cases[] = {
        {"login_to_administer",
         caption_login_to_administer,
         {15, 18, 65, 24},
         false,
         {{19, " To login and administer the network select the"},
          {20, " Kestrovanne Administrator application.  The user"},
          {21, " interfaces with the system through the"},
          {22, " Kestrovanne full screen interface."}}},
        {"user_interface",
         caption_user_interface,
         {15, 17, 65, 21},
         true,
         {{18, " The user interface is a simple, easy-to-use,"},
          {19, " full screen windowed interface with drop down"},
          {20, " menus as specified by IBM's SAA standards."}}},
        {"selecting_menus",
         caption_selecting_menus,
         {15, 17, 65, 21},
         true,
         {{18, " To select a menu or an item on a menu position"},
          {19, " and click with the mouse, or use <ALT> + the"},
          {20, " highlighted character."}}},
        {"view_servers_example",
         caption_view_servers_example,
         standard,
         true,
         {{18, " For example, to view the servers on the network,"},
          {19, " first select the \"View\" menu item by either"},
          {20, " clicking on it with the mouse or pressing <ALT> V."},
          {21, " Then select \"Network Servers.\""}}},
        {"server_list",
         caption_server_list,
         standard,
         true,
         {{18, "   This lists the servers on the network and a"},
          {19, "   remark such as where they are located.  The"},
          {20, "   \"Zoom\" command is used to see the next level"},
          {21, "   of detail as you step down through the menus."}}},
        {"zoom_on_server",
         caption_zoom_on_server,
         standard,
         true,
         {{19, "    Zoom on MARKETING1 to see the resources"}, {20, "    available on the server."}}},
        {"all_resources",
         caption_all_resources,
         standard,
         true,
         {{18, " All resources (disks, printers, com ports) are"},
          {19, " treated the same and listed here for the selected"},
          {20, " server."}}},
        {"zoom_workstation",
         caption_zoom_workstation,
         standard,
         true,
         {{18, " To \"zoom\" in on the Workstation and see what"},
          {19, " resources it is using on the network, select"},
          {20, " \"View\" and \"This workstation.\""}}},
        {"linked_by_profile",
         caption_linked_by_profile,
         standard,
         true,
         {{18, " These resources were linked by the user's profile"},
          {19, " at logon.  Profiles are stored on the server for"},
          {20, " improved security and ease of administration and"},
          {21, " control."}}},
        {"admin_menus",
         caption_admin_menus,
         standard,
         true,
         {{18, " The administration menus are used by the"},
          {19, " administrator to view, change, delete and"},
          {20, " manage the server's resources and can be run"},
          {21, " from any Avix node on the network."}}},
        {"user_subset",
         caption_user_subset,
         standard,
         true,
         {{18, " A subset of the admin menus is used by the users"},
          {19, " to view, access and use network resources based"},
          {20, " on his or her access rights."}}},
        {"security_features",
         caption_security_features,
         {14, 17, 67, 22},
         true,
         {{18, " Kestrovanne provides many security, administration"},
          {19, " and auditing features, which are accessible through"},
          {20, " the admin menus."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        light_grey_screen();
        c.caption();
        const Rect& f = c.frame;
        const int width = f.r - f.l - 1;
        EXPECT_EQ(text(f.t, f.l, f.l) + text(f.t, f.r, f.r) + text(f.b, f.l, f.l) + text(f.b, f.r, f.r), "┌┐└┘");
        // Every interior row: its text in white on blue, or blanks. A row as
        // wide as the interior leaves no blank row behind it and scrolls nothing.
        for (int y = f.t + 1; y <= f.b - 1; ++y) {
            std::string want = blanks(width);
            for (const Row& r : c.rows)
                if (r.y == y) want = (std::string(r.text) + blanks(width)).substr(0, static_cast<std::size_t>(width));
            EXPECT_EQ(text(y, f.l + 1, f.r - 1), want) << "row " << y;
            EXPECT_EQ(attrs(y, f.l, f.r), attr_run(narration_attr, f.r - f.l + 1)) << "row " << y;
        }
        const std::string below = attrs(f.b + 1, f.l + 2, f.r + 2);
        const std::string right = attrs(f.t + 1, f.r + 1, f.r + 2);
        if (c.shadow) {
            EXPECT_EQ(below, attr_run(0x00, f.r - f.l + 1));
            EXPECT_EQ(right, attr_run(0x00, 2));
        } else {
            EXPECT_EQ(below, attr_run(0x70, f.r - f.l + 1));
            EXPECT_EQ(right, attr_run(0x70, 2));
        }
        EXPECT_EQ(attrs(f.t, f.r + 1, f.r + 2), attr_run(0x70, 2));  // the shadow starts a row down
        EXPECT_EQ(screen().active_window(), (Rect{f.l + 1, f.t + 1, f.r - 1, f.b - 1}));
        EXPECT_EQ(screen().attr(), narration_attr);
    }
}

TEST_F(Narration, AllResourcesKeepsTheCaptionAreaBeforeDrawing) {
    light_grey_screen();
    console_window(14, 17, 68, 23);
    console_set_bg(3);
    console_print("under the box");
    const kav::Screen before = screen();
    screen_slot_5.fill(0);
    caption_all_resources();
    console_restore_rect(14, 17, 68, 23, screen_slot_5);
    for (int y = 17; y <= 23; ++y) EXPECT_EQ(text(y, 14, 68), row_text(before.cells(), y, 14, 68)) << y;
    EXPECT_EQ(attrs(17, 14, 68), row_attrs(before.cells(), 17, 14, 68));
}

}  // namespace
