// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/browse/sharing.hpp"

#include <span>
#include <string>
#include <string_view>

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

constexpr int disabled_fg = 8;
constexpr int selected_fg = 1;
constexpr int selected_bg = 7;

struct Dialog {
    Rect box;
    std::string_view title;
    bool shadow;
};

struct ListRows {
    Rect box;
    std::span<const std::string_view> rows;
    bool first_selected;
};

// Draws the frame and leaves its interior active, black on cyan.
void open_dialog(const Dialog& d) {
    const Rect& b = d.box;
    if (d.shadow)
        draw_dialog_frame(b.l, b.t, b.r, b.b, dialog_bg, dialog_fg, d.title);
    else
        draw_dialog_frame_flat(b.l, b.t, b.r, b.b, dialog_bg, dialog_fg, d.title);
}

// A list box with its rows from the interior's first column; the selected
// first row is blue on light grey, the others keep the list's colours.
void draw_list(const ListRows& list) {
    const Rect& b = list.box;
    draw_list_box(b.l, b.t, b.r, b.b);
    for (std::size_t k = 0; k < list.rows.size(); ++k) {
        const bool selected = k == 0 && list.first_selected;
        console_set_fg(selected ? selected_fg : list_fg);
        console_set_bg(selected ? selected_bg : list_bg);
        console_goto(1, static_cast<int>(k) + 1);
        console_print("%s", list.rows[k]);
    }
}

constexpr Rect sharing_area{3, 6, 79, 24};
constexpr Rect share_type_area{15, 7, 54, 18};
constexpr Rect share_disk_area{5, 5, 75, 25};
constexpr Rect permission_area{1, 3, 79, 24};
constexpr Rect permission_caption_area{5, 5, 78, 24};
constexpr Rect above_status_line{1, 1, 80, 24};

void save(const Rect& r, Snapshot& buf) { console_save_rect(r.l, r.t, r.r, r.b, buf); }
void restore(const Rect& r, const Snapshot& buf) { console_restore_rect(r.l, r.t, r.r, r.b, buf); }

void park_cursor(int x, int y) {
    console_window(1, 1, 80, 25);
    console_goto(x, y);
}

// --- Resources This Server Is Sharing With the Network ---

constexpr Dialog sharing_dialog{{3, 6, 77, 20}, "Resources This Server Is Sharing With the Network", true};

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

constexpr ListRows share_list{{7, 9, 74, 16}, share_rows, true};

constexpr Highlight add_share_highlight{{7, 19, 20, 19}, 15, 1, "< Add share >", true};
constexpr Highlight done_highlight{{67, 19, 75, 19}, 15, 9, "< Done >"};

// --- What would you like to share? ---

constexpr Dialog share_type_dialog{{16, 7, 52, 16}, "What would you like to share?", true};

constexpr DialogText share_type_texts[] = {
    {25, 9, "(*) Disk directory"}, {25, 10, "( ) Spooled printer"},
    {25, 11, "( ) Comm device"},   {25, 12, "( ) Admin share"},
    {32, 15, "<  OK  >"},          {42, 15, "<Cancel>"},
};

constexpr Highlight share_type_ok_highlight{{32, 15, 40, 15}, 15, 1, "<  OK  >"};

// --- Share a Disk Resource With the Network ---

constexpr Dialog share_disk_dialog{{11, 5, 73, 24}, "Share a Disk Resource With the Network", true};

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

// The Permissions group box; its top row, with the title, is one of the texts.
constexpr Rect permissions_group{48, 13, 70, 21};

// Greyed out, as items that cannot be chosen in this dialog.
constexpr DialogText permission_items[] = {
    {49, 14, "[X] Read"},   {49, 15, "[X] Write"},          {49, 16, "[X] Create"},     {49, 17, "[X] Execute"},
    {49, 18, "[X] Delete"}, {49, 19, "[X] Set Attributes"}, {49, 20, "[X] Admin only"},
};

constexpr std::string_view drive_rows[] = {
    " [A:]                         ", " [B:]", " [C:]", " [D:]", " [E:]",
};

constexpr ListRows drive_list{{14, 15, 45, 21}, drive_rows, true};

constexpr Rect sharename_field{28, 7, 50, 7};
constexpr Rect path_field{28, 8, 60, 8};
constexpr std::string_view typed_sharename = "LEDGR";
constexpr std::string_view typed_path = "C:\\APPS\\LEDGR";

void draw_permissions_group(const Dialog& d) {
    const Rect& g = permissions_group;
    for (int y = g.t + 1; y < g.b; ++y) {
        console_goto(g.l - d.box.l, y - d.box.t);
        console_put_char(glyph::vertical);
        console_goto(g.r - d.box.l, y - d.box.t);
        console_put_char(glyph::vertical);
    }
    console_goto(g.l - d.box.l, g.b - d.box.t);
    console_put_char(glyph::bottom_left);
    for (int x = g.l + 1; x < g.r; ++x) console_put_char(glyph::horizontal);
    console_put_char(glyph::bottom_right);
}

void type_into(const Rect& field, std::string_view text) {
    console_window(field.l, field.t, field.r, field.b);
    console_set_fg(dialog_fg);
    console_set_bg(dialog_bg);
    type_text(text);
}

// --- Edit File Permission ---

constexpr Dialog permission_dialog{{2, 6, 78, 24}, "Edit File Permission", false};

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

constexpr std::string_view permitted_rows[] = {" ADMIN:RWCDAP", " KORV:R"};
constexpr std::string_view not_permitted_rows[] = {
    " SANVIKE               ",
    " TULM",
    " HOLVEN",
    " PELK",
};

constexpr ListRows permitted_list{{4, 13, 35, 19}, permitted_rows, false};
constexpr ListRows not_permitted_list{{52, 13, 76, 19}, not_permitted_rows, true};

constexpr Highlight permission_ok_highlight{{58, 23, 66, 23}, 15, 1, "<  OK  >", true};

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
    console_window(14, 17, 69, 23);
    console_set_bg(7);
    console_clear();
    park_cursor(79, 25);
    hold_screen(1);
    play_view_menu_to_this_server();
    show_shared_resources();
    show_edit_file_permission();
    close_shared_resources();
    hold_screen(3);
}

void show_shared_resources() {
    Snapshot before{};
    save(sharing_area, before);
    open_dialog(sharing_dialog);
    print_dialog_texts(sharing_dialog.box, sharing_texts);
    draw_list(share_list);
    hold_screen(4);
    save(sharing_area, screen_slot_1);
    save(above_status_line, screen_slot_4);
    caption_shared_resources();
    hold_screen(7);
    restore(sharing_area, screen_slot_1);
    draw_highlight(add_share_highlight);
    show_share_type_choice();
    restore(sharing_area, before);
}

void show_share_type_choice() {
    Snapshot before{};
    save(share_type_area, before);
    open_dialog(share_type_dialog);
    print_dialog_texts(share_type_dialog.box, share_type_texts);
    hold_screen(3);
    caption_adding_sharename();
    hold_screen(5);
    draw_highlight(share_type_ok_highlight);
    hold_screen(1);
    show_share_disk_resource();
    restore(share_type_area, before);
}

void show_share_disk_resource() {
    Snapshot before{};
    save(share_disk_area, before);
    open_dialog(share_disk_dialog);
    print_dialog_texts(share_disk_dialog.box, share_disk_texts);
    draw_permissions_group(share_disk_dialog);
    console_set_fg(disabled_fg);
    print_dialog_texts(share_disk_dialog.box, permission_items);
    draw_list(drive_list);
    hold_screen(3);
    caption_sharename_and_path();
    hold_screen(5);
    type_into(sharename_field, typed_sharename);
    type_into(path_field, typed_path);
    hold_screen(1);
    restore(share_disk_area, before);
}

void show_edit_file_permission() {
    Snapshot before{};
    save(permission_area, before);
    open_dialog(permission_dialog);
    print_dialog_texts(permission_dialog.box, permission_texts);
    draw_list(permitted_list);
    draw_list(not_permitted_list);
    save(permission_caption_area, screen_slot_3);
    hold_screen(3);
    caption_access_permissions();
    hold_screen(7);
    restore(permission_caption_area, screen_slot_3);
    park_cursor(60, 23);
    hold_screen(3);
    draw_highlight(permission_ok_highlight);
    hold_screen(1);
    restore(permission_area, before);
}

void close_shared_resources() {
    Snapshot before{};
    save(above_status_line, before);
    restore(above_status_line, screen_slot_4);
    park_cursor(74, 19);
    hold_screen(1);
    draw_highlight(done_highlight);
    hold_screen(1);
    restore(above_status_line, before);
    park_cursor(79, 25);
}

}  // namespace kav
