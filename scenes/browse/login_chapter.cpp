// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/browse/login_chapter.hpp"

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/frames.hpp"
#include "kit/narration.hpp"
#include "scenes/admin_menus/admin_menus.hpp"
#include "scenes/browse/browse_dialogs.hpp"
#include "scenes/desktop/program_selector.hpp"

namespace kav {

namespace {

// Over the Program Selector: taller, reaching row 24, and without a shadow.
constexpr Rect selector_frame{15, 18, 65, 24};
// The interior is rows 18-20 and columns 16-64, so three lines of up to 49 characters fit. Both
// boxes that use this frame have exactly three lines; a fourth needs a taller frame.
constexpr Rect short_frame{15, 17, 65, 21};
// A column wider than caption_frame on the right: its shadow reaches column
// 69, past the caption area that clear_caption_area clears.
constexpr Rect wide_frame{14, 17, 67, 22};

// One line per interior row. A line as wide as the interior has no line feed
// after it: the writer's wrap already starts the next row.
constexpr NarrationBox login_to_administer_box{selector_frame, false,
                                               " To login and administer the network select the\n"
                                               " Kestrovanne Administrator application.  The user"
                                               " interfaces with the system through the\n"
                                               " Kestrovanne full screen interface."};
constexpr NarrationBox user_interface_box{short_frame, true,
                                          " The user interface is a simple, easy-to-use,\n"
                                          " full screen windowed interface with drop down\n"
                                          " menus as specified by IBM's SAA standards."};
constexpr NarrationBox selecting_menus_box{short_frame, true,
                                           " To select a menu or an item on a menu position\n"
                                           " and click with the mouse, or use <ALT> + the\n"
                                           " highlighted character."};
// The frame leaves 51 columns between its borders and the third line has exactly 51 characters, so
// the wrap alone brings the last sentence to the next row. A line feed there would leave an empty
// row, and a shorter line would need one.
constexpr NarrationBox view_servers_example_box{caption_frame, true,
                                                " For example, to view the servers on the network,\n"
                                                " first select the \"View\" menu item by either\n"
                                                " clicking on it with the mouse or pressing <ALT> V."
                                                " Then select \"Network Servers.\""};
constexpr NarrationBox server_list_box{caption_frame, true,
                                       "   This lists the servers on the network and a\n"
                                       "   remark such as where they are located.  The\n"
                                       "   \"Zoom\" command is used to see the next level\n"
                                       "   of detail as you step down through the menus."};
// The leading line feed keeps the first interior row blank, so the text stands on the second and
// third rows.
constexpr NarrationBox zoom_on_server_box{caption_frame, true,
                                          "\n"
                                          "    Zoom on MARKETING1 to see the resources\n"
                                          "    available on the server."};
constexpr NarrationBox all_resources_box{caption_frame, true,
                                         " All resources (disks, printers, com ports) are\n"
                                         " treated the same and listed here for the selected\n"
                                         " server."};
constexpr NarrationBox zoom_workstation_box{caption_frame, true,
                                            " To \"zoom\" in on the Workstation and see what\n"
                                            " resources it is using on the network, select\n"
                                            " \"View\" and \"This workstation.\""};
constexpr NarrationBox linked_by_profile_box{caption_frame, true,
                                             " These resources were linked by the user's profile\n"
                                             " at logon.  Profiles are stored on the server for\n"
                                             " improved security and ease of administration and\n"
                                             " control."};
constexpr NarrationBox admin_menus_box{caption_frame, true,
                                       " The administration menus are used by the\n"
                                       " administrator to view, change, delete and\n"
                                       " manage the server's resources and can be run\n"
                                       " from any Avix node on the network."};
constexpr NarrationBox user_subset_box{caption_frame, true,
                                       " A subset of the admin menus is used by the users\n"
                                       " to view, access and use network resources based\n"
                                       " on his or her access rights."};
// The second line has 52 characters, exactly the interior of wide_frame (columns 15-66). In
// caption_frame, a column narrower, its last character would wrap onto the next row.
constexpr NarrationBox security_features_box{wide_frame, true,
                                             " Kestrovanne provides many security, administration\n"
                                             " and auditing features, which are accessible through"
                                             " the admin menus."};

}  // namespace

void caption_login_to_administer() { draw_narration_box(login_to_administer_box); }
void caption_user_interface() { draw_narration_box(user_interface_box); }
void caption_selecting_menus() { draw_narration_box(selecting_menus_box); }
void caption_view_servers_example() { draw_narration_box(view_servers_example_box); }
void caption_server_list() { draw_narration_box(server_list_box); }
void caption_zoom_on_server() { draw_narration_box(zoom_on_server_box); }

// close_resource_dialogs depends on the snapshot taken here, so it has to come after this caption,
// with nothing else writing screen_slot_5 in between.
void caption_all_resources() {
    // Saved before the box is drawn, as the snapshot would otherwise hold the box itself; a second
    // call before the close would have the same effect. The rectangle runs to column 68, two past
    // the frame's right edge at 66, to take in the shadow.
    save_rect(resources_box_covered, screen_slot_5);
    draw_narration_box(all_resources_box);
}

void caption_zoom_workstation() { draw_narration_box(zoom_workstation_box); }
void caption_linked_by_profile() { draw_narration_box(linked_by_profile_box); }
void caption_admin_menus() { draw_narration_box(admin_menus_box); }
void caption_user_subset() { draw_narration_box(user_subset_box); }
void caption_security_features() { draw_narration_box(security_features_box); }

// The captions do not wait by themselves, so reading time comes from the hold_screen calls here. A
// box stays up until something is drawn or put back over it, which makes the order of the calls
// decide what is visible.
void play_login_and_admin_chapter() {
    show_program_selector();
    caption_login_to_administer();
    hold_screen(9);
    move_selector_to_network_administrator();
    hold_screen(3);
    show_admin_main_screen();
    hold_screen(3);
    caption_user_interface();
    hold_screen(7);
    show_view_menu();
    show_message_menu();
    show_config_menu();
    play_status_menu(StatusItem::none);
    play_accounts_menu(AccountsItem::none);
    // Has the same frame as caption_user_interface, so it lands exactly where that box stood and
    // needs no clear first. The next caption's frame is a column wider on each side and covers
    // this one in turn.
    caption_selecting_menus();
    hold_screen(8);
    caption_view_servers_example();
    hold_screen(8);

    play_view_menu_to_servers();
    // The example's box is still up after the menu walk. It goes before the servers dialog is
    // drawn, so that it neither shows around the dialog nor returns with the background when the
    // dialog closes.
    clear_caption_area();
    show_servers_available();
    caption_server_list();
    hold_screen(7);
    caption_zoom_on_server();
    hold_screen(7);
    highlight_server_zoom();
    hold_screen(1);
    show_server_resources();
    hold_screen(3);
    caption_all_resources();
    // The resources dialog lies over the servers dialog, so it closes first. Each close puts back
    // what was beneath its own dialog; in the other order, the second would bring back part of the
    // servers dialog.
    close_resource_dialogs();
    close_servers_available();
    // The bottom-right cell, outside the area where the next caption is drawn.
    park_cursor(80, 25);
    hold_screen(1);

    // No clear_caption_area follows this box, unlike the one before the servers dialog, so it is
    // still up when the walk through the View menu begins.
    caption_zoom_workstation();
    hold_screen(4);
    play_view_menu_to_this_workstation();
    show_resources_in_use();
    caption_linked_by_profile();
    hold_screen(5);
    close_resources_in_use();

    // The three closing boxes replace one another without a clear between them: the first two
    // share caption_frame, and the last has the larger wide_frame.
    caption_admin_menus();
    hold_screen(5);
    caption_user_subset();
    hold_screen(6);
    // This box is still on the screen when the chapter returns. play_sharing_chapter starts by
    // clearing an area that reaches column 69, far enough for its shadow.
    caption_security_features();
    hold_screen(6);
}

}  // namespace kav
