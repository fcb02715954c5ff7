// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/status/accounts.hpp"

#include <array>
#include <span>
#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"
#include "kit/narration.hpp"
#include "kit/typing.hpp"

namespace kav {

namespace {

using namespace look;

// One entry field of the Add User Account dialog: its label and bracket,
// what it holds already, dots for the rest, the closing bracket, and the
// option printed to its right.
struct EntryField {
    int y;
    std::string_view label;
    std::string_view filled;
    int dots;
    std::string_view option;
};

struct TypedField {
    Rect window;
    std::string_view text;
};

constexpr Rect users_groups_frame{6, 5, 60, 19};
constexpr Rect users_groups_covered{5, 5, 62, 20};
// The Users/Groups dialog and the narration box over it, with their shadows.
constexpr Rect user_attributes_covered{5, 5, 72, 24};

constexpr std::array<DialogText, 6> users_groups_texts = {{
    {12, 7, "Username"},
    {37, 7, "Groupname"},
    {9, 18, "< Add >"},
    {18, 18, "< Zoom >"},
    {28, 18, "< Delete >"},
    {49, 18, "< Done >"},
}};

constexpr std::array<std::string_view, 7> user_entries = {
    " [NEW]", " ADMIN", " BESTL", " HOLVEN", " GUEST", " KORV", " PELK",
};
constexpr std::array<std::string_view, 3> group_entries = {" [NEW]", " ADMINS", " USERS"};

constexpr HandList user_list{{9, 8, 33, 17}, 21, 7, user_entries, list_fg};
constexpr HandList group_list{{35, 8, 58, 17}, 21, 7, group_entries, list_fg};

constexpr Highlight add_pressed{{9, 18, 20, 18}, pressed_fg, pressed_bg, "< Add >", true};
constexpr Highlight add_released{{9, 18, 20, 18}, dialog_fg, dialog_bg, "< Add >"};
constexpr Highlight done_pressed{{49, 18, 60, 18}, pressed_fg, pressed_bg, "< Done >"};

constexpr Rect add_user_frame{12, 5, 76, 24};
// The Users/Groups dialog under the Add User Account dialog and its shadow.
constexpr Rect add_user_covered{2, 2, 78, 25};
// The narration box and its shadow over the lower part of the dialog.
constexpr Rect user_groups_covered{13, 17, 70, 23};
constexpr int option_column = 57;

constexpr std::array<EntryField, 5> entry_fields = {{
    {7, "Username  [", "", 24, "( ) Guest"},
    {8, "Password  [", "", 24, "(*) User"},
    {9, "Directory [", "", 27, "( ) Admin"},
    {10, "Script    [", "SCRIPTS\\NETLOGON.CMD", 7, "[X] Use script"},
    {11, "Comment   [", "", 27, "[ ] Disabled"},
}};
constexpr int field_column = 16;

constexpr std::array<DialogText, 4> add_user_texts = {{
    {19, 14, "Member of"},
    {50, 14, "Not a member of"},
    {37, 21, "< <-  Move    >"},
    {55, 23, "<  OK  >  <Cancel>"},
}};

constexpr Rect member_of_box{17, 15, 39, 20};
constexpr Rect not_member_of_box{48, 15, 70, 20};
// Fills the list's row: the 21st column sends the cursor to the next row.
constexpr Highlight admins_selected{{49, 16, 69, 19}, list_bg, list_fg, " ADMINS              "};

constexpr std::array<TypedField, 2> typed_fields = {{
    {{27, 7, 45, 7}, "SANVIKE"},
    {{27, 9, 50, 9}, "SANVIKE"},
}};

constexpr Highlight ok_pressed{{55, 23, 75, 23}, pressed_fg, pressed_bg, "<  OK  >"};

// After the Add: the new user takes row 12 and the names below it move down;
// each is padded to cover the name it replaces.
constexpr Rect moved_users_window{11, 13, 29, 15};
constexpr std::string_view moved_users = "TULM   \nGUEST   \nKORV    ";
constexpr Highlight new_user_selected{{10, 12, 30, 12}, list_bg, list_fg, " SANVIKE            ", true};

constexpr NarrationBox user_attributes_box{caption_frame, true,
                                           " When a userid is added, the admin assigns user\n"
                                           " attributes and group access rights through an \n"
                                           " easy to use menu."};

constexpr NarrationBox user_groups_box{{13, 17, 68, 22},
                                       true,
                                       " Users can also be associated with groups.  User \n"
                                       " permissions include guest, user or admin.  Group\n"
                                       " and user permissions control access to network  \n"
                                       " resources."};

void save(const Rect& r, Snapshot& buf) { console_save_rect(r.l, r.t, r.r, r.b, buf); }
void restore(const Rect& r, const Snapshot& buf) { console_restore_rect(r.l, r.t, r.r, r.b, buf); }

void draw_dialog(const Rect& frame, std::string_view title) {
    draw_dialog_frame(frame.l, frame.t, frame.r, frame.b, dialog_bg, dialog_fg, title);
}

void print_entry_fields() {
    for (const EntryField& f : entry_fields) {
        console_goto(field_column - add_user_frame.l, f.y - add_user_frame.t);
        console_print("%s%s", f.label, f.filled);
        draw_field_dots(f.dots);
        console_print("]");
        console_goto(option_column - add_user_frame.l, f.y - add_user_frame.t);
        console_print("%s", f.option);
    }
}

void draw_group_lists() {
    draw_list_box(member_of_box.l, member_of_box.t, member_of_box.r, member_of_box.b);
    console_print(" USERS");
    draw_list_box(not_member_of_box.l, not_member_of_box.t, not_member_of_box.r, not_member_of_box.b);
    draw_highlight(admins_selected);
}

void type_fields() {
    for (const TypedField& f : typed_fields) {
        console_window(f.window.l, f.window.t, f.window.r, f.window.b);
        console_set_fg(dialog_fg);
        console_set_bg(dialog_bg);
        type_text(f.text);
    }
}

void show_new_user_in_list() {
    draw_highlight(add_released);
    console_window(moved_users_window.l, moved_users_window.t, moved_users_window.r, moved_users_window.b);
    console_set_fg(list_fg);
    console_set_bg(list_bg);
    console_print("%s", moved_users);
    draw_highlight(new_user_selected);
}

}  // namespace

void caption_user_attributes() { draw_narration_box(user_attributes_box); }
void caption_user_groups() { draw_narration_box(user_groups_box); }

void show_users_groups() {
    Snapshot under{};
    save(users_groups_covered, under);

    draw_dialog(users_groups_frame, "Users/Groups");
    print_dialog_texts(users_groups_frame, users_groups_texts);
    draw_hand_list(user_list);
    draw_hand_list(group_list);
    hold_screen(2);

    save(user_attributes_covered, screen_slot_1);
    caption_user_attributes();
    hold_screen(7);
    restore(user_attributes_covered, screen_slot_1);

    console_window(1, 1, 80, 25);
    console_goto(15, 18);
    hold_screen(2);

    draw_highlight(add_pressed);
    hold_screen(1);

    show_add_user_account();
    hold_screen(3);

    draw_highlight(done_pressed);
    hold_screen(1);

    restore(users_groups_covered, under);
    console_window(1, 1, 80, 25);
    console_goto(79, 25);
}

void show_add_user_account() {
    save(add_user_covered, screen_slot_2);

    draw_dialog(add_user_frame, "Add User Account");
    print_entry_fields();
    print_dialog_texts(add_user_frame, add_user_texts);
    draw_group_lists();
    save(user_groups_covered, screen_slot_3);
    hold_screen(3);

    caption_user_groups();
    hold_screen(5);

    type_fields();
    hold_screen(3);

    restore(user_groups_covered, screen_slot_3);
    hold_screen(4);

    draw_highlight(ok_pressed);
    hold_screen(1);

    restore(add_user_covered, screen_slot_2);
    show_new_user_in_list();
}

}  // namespace kav
