// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/browse/sharing.hpp"

#include <span>
#include <string>
#include <string_view>

#include "console/colours.hpp"
#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/glyphs.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"
#include "kit/narration.hpp"
#include "kit/typing.hpp"
#include "scenes/admin_menus/admin_menus.hpp"

namespace kav {

namespace {

using namespace look;

// A list box drawn with draw_list_box, its rows from the interior's first
// column; a selected first row is blue on light grey, the others keep the
// list's colours.
struct ListRows {
    Rect box;
    std::span<const std::string_view> rows;
    bool first_selected;
};

// Printing the rows changes the active window and colours, so anything still to be printed in the
// dialog around the list has to come before this call. An empty list draws just the box.
void draw_list(const ListRows& list) {
    const Rect& b = list.box;
    draw_list_box(b.l, b.t, b.r, b.b);
    for (std::size_t k = 0; k < list.rows.size(); ++k) {
        const bool selected = k == 0 && list.first_selected;
        // Both colours are set again for each row; otherwise the selected first row would pass its
        // colours on to the rows after it.
        console_set_fg(selected ? look::selected_fg : list_fg);
        console_set_bg(selected ? look::selected_bg : list_bg);
        // Rows count from 1 inside the border. In share_list, whose box starts at row 9, k = 5
        // gives row 6, which is screen row 15, the last above the border at 16. A list must
        // therefore have no more rows than its interior.
        console_goto(1, static_cast<int>(k) + 1);
        console_print("%s", list.rows[k]);
    }
}

// Larger than the dialog, which ends at row 20: it also takes in the narration box below, so a
// single restore removes both.
constexpr Rect sharing_covered{3, 6, 79, 24};
// Holds the dialog and its shadow, but just the top two rows of the narration box drawn under it.
// The rest of that box goes when show_shared_resources restores sharing_covered.
constexpr Rect share_type_covered{15, 7, 54, 18};
// Reaches into the status line because the dialog ends at row 24 and its shadow falls on row 25.
constexpr Rect share_disk_covered{5, 5, 75, 25};
constexpr Rect permission_covered{1, 3, 79, 24};
constexpr Rect permission_box_covered{5, 5, 78, 24};
constexpr Rect above_status_line{1, 1, 80, 24};
// The login chapter's last narration box stands a column further right than
// caption_frame's, so its shadow reaches column 69, one past narration_area.
constexpr Rect wide_narration_area{14, 17, 69, 23};

// --- Resources This Server Is Sharing With the Network ---

constexpr DialogText sharing_texts[] = {
    {9, 8, "Sharename    Device or path     Type      Remark"},
    {27, 17, "[ ] Pause all sharing"},
    {7, 19, "< Add Share >"},
    {22, 19, "< Zoom >"},
    {33, 19, "< Delete >"},
    {67, 19, "< Done >"},
};

constexpr std::string_view share_rows[] = {
    " A$           A:\\                 Disk     Default Share for I...",
    " ADMIN$       C:\\QORVEL           Disk     Remote Admin",
    " APPSADMN     C:\\APPS             Disk     Administrative acce...",
    " B$           B:\\                 Disk     Default Share for I...",
    " C$           C:\\                 Disk     Default Share for I...",
    " D$           D:\\                 Disk     Default Share for I...",
};

constexpr Dialog sharing_dialog{
    .box = {3, 6, 77, 20},
    .title = "Resources This Server Is Sharing With the Network",
    .texts = sharing_texts,
};
constexpr ListRows share_list{{7, 9, 74, 16}, share_rows, true};

// The window is 14 columns wide for 13 characters. The spare column keeps the text from reaching
// the right edge, where the writer would wrap out of a window one row high. The other button
// highlights have one as well.
constexpr Highlight add_share_highlight{
    .window = {7, 19, 20, 19}, .fg = look::button_fg, .bg = look::button_bg, .text = "< Add share >", .park = true};
constexpr Highlight done_highlight{
    .window = {67, 19, 75, 19}, .fg = look::button_fg, .bg = colour::light_blue, .text = "< Done >"};

// --- What would you like to share? ---

constexpr DialogText share_type_texts[] = {
    {25, 9, "(*) Disk directory"}, {25, 10, "( ) Spooled printer"},
    {25, 11, "( ) Comm device"},   {25, 12, "( ) Admin share"},
    {32, 15, "<  OK  >"},          {42, 15, "<Cancel>"},
};

constexpr Dialog share_type_dialog{
    .box = {16, 7, 52, 16},
    .title = "What would you like to share?",
    .texts = share_type_texts,
};

constexpr Highlight share_type_ok_highlight{
    .window = {32, 15, 40, 15}, .fg = look::button_fg, .bg = look::button_bg, .text = "<  OK  >"};

// --- Share a Disk Resource With the Network ---

constexpr DialogText share_disk_texts[] = {
    {14, 7, "Sharename    [", 16, "]"},
    {14, 8, "Path . . . . [", 41, "]"},
    {14, 9, "Remark . . . [", 41, "]"},
    {14, 10, "Max. users   [", 7, "]  [X] No limit"},
    {14, 11, "Password . . [", 12, "]"},
    {14, 13, "Available Drives"},
    {48, 13, "\xDA\xC4\xC4\xC4\xC4 Permissions \xC4\xC4\xC4\xC4\xBF"},
    {14, 23, "< Dir >"},
    {53, 23, "<  OK  >"},
    {63, 23, "<Cancel>"},
};

constexpr Dialog share_disk_dialog{
    .box = {11, 5, 73, 24},
    .title = "Share a Disk Resource With the Network",
    .texts = share_disk_texts,
};

// The Permissions group box; its top row, with the title, is one of the texts.
constexpr Rect permissions_group{48, 13, 70, 21};

// Greyed out, as items that cannot be chosen in this dialog.
constexpr DialogText permission_items[] = {
    {49, 14, "[X] Read"},   {49, 15, "[X] Write"},          {49, 16, "[X] Create"},     {49, 17, "[X] Execute"},
    {49, 18, "[X] Delete"}, {49, 19, "[X] Set Attributes"}, {49, 20, "[X] Admin only"},
};

// The selection colours reach only as far as the text printed, so the first row is padded with
// spaces to draw out its bar. The five drives fill the five interior rows of drive_list.
constexpr std::string_view drive_rows[] = {
    " [A:]                         ", " [B:]", " [C:]", " [D:]", " [E:]",
};

constexpr ListRows drive_list{{14, 15, 45, 21}, drive_rows, true};

// The label puts its opening bracket in column 27, so typing starts in column 28. Five characters
// end in column 32, well inside the 16 columns before the closing bracket.
constexpr TypedField sharename_field{{28, 7, 50, 7}, "LEDGR"};
// The Edit File Permission dialog shows this same path in permission_texts, so the two should
// change together.
constexpr TypedField path_field{{28, 8, 60, 8}, "C:\\APPS\\LEDGR"};

// Expects the dialog's window and colours to be active still, so it has to follow draw_dialog
// before any list is drawn.
void draw_permissions_group(const Dialog& d) {
    const Rect& g = permissions_group;
    for (int y = g.t + 1; y < g.b; ++y) {
        // Turns screen positions into window positions by subtracting the dialog's corner, as the
        // interior starts one cell inside the box. The left edge becomes 48 - 11 = 37 and the
        // first side row 14 - 5 = 9.
        console_goto(g.l - d.box.l, y - d.box.t);
        console_put_char(glyph::vertical);
        console_goto(g.r - d.box.l, y - d.box.t);
        console_put_char(glyph::vertical);
    }
    console_goto(g.l - d.box.l, g.b - d.box.t);
    console_put_char(glyph::bottom_left);
    // Draws 21 characters, columns 49-69, after which the cursor stands at column 70 for the right
    // corner. The title row in share_disk_texts is 23 characters for the same width; a change to
    // the rectangle has to be made there too.
    for (int x = g.l + 1; x < g.r; ++x) console_put_char(glyph::horizontal);
    console_put_char(glyph::bottom_right);
}

// --- Edit File Permission ---

constexpr DialogText permission_texts[] = {
    {34, 7, "C:\\APPS\\LEDGR"},
    {9, 9, "( ) Use default permissions     [ ] Audit this resource"},
    {9, 10, "(*) Set explicit permissions    [ ] Copy permissions to descendants"},
    {6, 12, "Permitted                       (*) R           Not permitted"},
    {38, 13, "( ) RW"},
    {38, 14, "( ) C"},
    {38, 15, "( ) RWCDA"},
    {38, 16, "( ) RWCDAP"},
    {38, 17, "( ) None"},
    {38, 18, "( ) Other"},
    {39, 19, "[", 8, "]"},
    {38, 21, "< <- Move   >"},
    {6, 23, "< Clear permissions >"},
    {58, 23, "<  OK  >"},
    {68, 23, "<Cancel>"},
};

// Over the sharing dialog, whose shadow it covers, so it casts none.
constexpr Dialog permission_dialog{
    .box = {2, 6, 78, 24},
    .title = "Edit File Permission",
    .shadow = false,
    .texts = permission_texts,
};

constexpr std::string_view permitted_rows[] = {" ADMIN:RWCDAP", " KORV:R"};
constexpr std::string_view not_permitted_rows[] = {
    " SANVIKE               ",
    " TULM",
    " HOLVEN",
    " PELK",
};

constexpr ListRows permitted_list{{4, 13, 35, 19}, permitted_rows, false};
// The first name is padded for its selection bar, like the first drive. permitted_list has no
// selected row and so needs no padding.
constexpr ListRows not_permitted_list{{52, 13, 76, 19}, not_permitted_rows, true};

constexpr Highlight permission_ok_highlight{
    .window = {58, 23, 66, 23}, .fg = look::button_fg, .bg = look::button_bg, .text = "<  OK  >", .park = true};

// --- Narration ---

constexpr NarrationBox shared_resources_box{caption_frame, true,
                                            " Resources shared by the server are listed, along\n"
                                            " with their sharenames: the name by which network\n"
                                            " users access the resource.  Sharenames are\n"
                                            " created by selecting < Add Share >."};
constexpr NarrationBox adding_sharename_box{caption_frame, true,
                                            "\n"
                                            " Adding a sharename consists of selecting the\n"
                                            " resource type..."};
constexpr NarrationBox sharename_and_path_box{caption_frame, true,
                                              "\n"
                                              "...specifying its sharename and location (path)..."};
constexpr NarrationBox access_permissions_box{caption_frame, true,
                                              " ...and defining user or group access permissions.\n"
                                              " Each resource can be selectively audited for\n"
                                              " tighter security or resource accounting."};

}  // namespace

void caption_shared_resources() { draw_narration_box(shared_resources_box); }
void caption_adding_sharename() { draw_narration_box(adding_sharename_box); }
void caption_sharename_and_path() { draw_narration_box(sharename_and_path_box); }
void caption_access_permissions() { draw_narration_box(access_permissions_box); }

void play_sharing_chapter() {
    // Removes the box that the login chapter leaves up. This has to precede the dialogs, whose
    // snapshots would otherwise bring it back on closing.
    clear_caption_area(wide_narration_area);
    park_cursor(79, 25);
    hold_screen(1);
    play_view_menu_to_this_server();
    show_shared_resources();
    show_edit_file_permission();
    close_shared_resources();
    hold_screen(3);
}

void show_shared_resources() {
    // A local snapshot, because the dialogs opened from here stay nested inside this call and each
    // needs its own background until it returns.
    Snapshot before{};
    save_rect(sharing_covered, before);
    draw_dialog(sharing_dialog);
    draw_list(share_list);
    hold_screen(4);
    save_rect(sharing_covered, screen_slot_1);
    // Saved before the caption and the button highlight, so close_shared_resources later gets the
    // plain dialog. screen_slot_4 must stay untouched until then.
    save_rect(above_status_line, screen_slot_4);
    caption_shared_resources();
    hold_screen(7);
    restore_rect(sharing_covered, screen_slot_1);
    // Follows the restore, which would otherwise repaint the button in its ordinary colours.
    draw_highlight(add_share_highlight);
    show_share_type_choice();
    // Takes away the sharing dialog together with what is left of the caption from
    // show_share_type_choice.
    restore_rect(sharing_covered, before);
}

void show_share_type_choice() {
    Snapshot before{};
    save_rect(share_type_covered, before);
    draw_dialog(share_type_dialog);
    hold_screen(3);
    caption_adding_sharename();
    hold_screen(5);
    draw_highlight(share_type_ok_highlight);
    hold_screen(1);
    show_share_disk_resource();
    restore_rect(share_type_covered, before);
}

void show_share_disk_resource() {
    Snapshot before{};
    save_rect(share_disk_covered, before);
    draw_dialog(share_disk_dialog);
    // Drawn before the foreground changes, so the frame keeps the dialog's colours while the items
    // inside it are greyed out.
    draw_permissions_group(share_disk_dialog);
    console_set_fg(look::disabled_fg);
    print_dialog_texts(share_disk_dialog.box, permission_items);
    draw_list(drive_list);
    hold_screen(3);
    caption_sharename_and_path();
    hold_screen(5);
    // The fields are in rows 7 and 8 and the narration box starts at row 17, so the typing can be
    // seen while the box is up.
    type_into_field(sharename_field);
    type_into_field(path_field);
    hold_screen(1);
    restore_rect(share_disk_covered, before);
}

void show_edit_file_permission() {
    Snapshot before{};
    save_rect(permission_covered, before);
    draw_dialog(permission_dialog);
    draw_list(permitted_list);
    draw_list(not_permitted_list);
    // Taken after both lists and before the caption, so that restoring it brings back the complete
    // dialog.
    save_rect(permission_box_covered, screen_slot_3);
    hold_screen(3);
    caption_access_permissions();
    hold_screen(7);
    restore_rect(permission_box_covered, screen_slot_3);
    // Column 60 of row 23 lies on the OK button, which spans columns 58-65 and is highlighted
    // next.
    park_cursor(60, 23);
    hold_screen(3);
    draw_highlight(permission_ok_highlight);
    hold_screen(1);
    restore_rect(permission_covered, before);
}

// Shows the sharing dialog once more just to press Done, then returns to the screen it found.
// show_shared_resources must have run before, as it fills screen_slot_4.
void close_shared_resources() {
    Snapshot before{};
    save_rect(above_status_line, before);
    restore_rect(above_status_line, screen_slot_4);
    // The last character of the Done button, which spans columns 67-74.
    park_cursor(74, 19);
    hold_screen(1);
    draw_highlight(done_highlight);
    hold_screen(1);
    // Rows 1-24 return to what they were on entry; the status line was in neither snapshot.
    restore_rect(above_status_line, before);
    park_cursor(79, 25);
}

}  // namespace kav
