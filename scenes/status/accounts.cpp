// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/status/accounts.hpp"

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

// The Users/Groups dialog with its shadow.
constexpr Rect users_groups_covered{5, 5, 62, 20};
// The Users/Groups dialog and the narration box over it, with their shadows.
constexpr Rect user_attributes_covered{5, 5, 72, 24};

constexpr DialogText users_groups_texts[] = {
    {12, 7, "Username"},  {37, 7, "Groupname"},   {9, 18, "< Add >"},
    {18, 18, "< Zoom >"}, {28, 18, "< Delete >"}, {49, 18, "< Done >"},
};

constexpr std::string_view user_entries[] = {
    " [NEW]", " ADMIN", " BESTL", " HOLVEN", " GUEST", " KORV", " PELK",
};
constexpr std::string_view group_entries[] = {" [NEW]", " ADMINS", " USERS"};

constexpr HandList users_groups_lists[] = {
    {{9, 8, 33, 17}, 21, 7, user_entries, list_fg},
    {{35, 8, 58, 17}, 21, 7, group_entries, list_fg},
};

constexpr Dialog users_groups_dialog{
    .box = {6, 5, 60, 19},
    .title = "Users/Groups",
    .texts = users_groups_texts,
    .lists = users_groups_lists,
};

// Rewrites the button's own text in other colours at the place where the dialog texts put it. The
// text takes columns 9 to 15; the wider window only keeps it from wrapping.
constexpr Highlight add_pressed{{9, 18, 20, 18}, pressed_fg, pressed_bg, "< Add >", true};
constexpr Highlight add_released{{9, 18, 20, 18}, dialog_fg, dialog_bg, "< Add >"};
constexpr Highlight done_pressed{{49, 18, 60, 18}, pressed_fg, pressed_bg, "< Done >"};

// The Users/Groups dialog under the Add User Account dialog and its shadow.
constexpr Rect add_user_covered{2, 2, 78, 25};
// The narration box and its shadow over the lower part of the dialog.
constexpr Rect user_groups_covered{13, 17, 70, 23};

// The entry fields, each with what it holds already and dots for the rest,
// stand in one column; the option beside each in another.
constexpr int field_column = 16;
constexpr int option_column = 57;

constexpr DialogText add_user_texts[] = {
    {field_column, 7, "Username  [", 24, "]"},
    {option_column, 7, "( ) Guest"},
    {field_column, 8, "Password  [", 24, "]"},
    {option_column, 8, "(*) User"},
    {field_column, 9, "Directory [", 27, "]"},
    {option_column, 9, "( ) Admin"},
    {field_column, 10, "Script    [SCRIPTS\\NETLOGON.CMD", 7, "]"},
    {option_column, 10, "[X] Use script"},
    {field_column, 11, "Comment   [", 27, "]"},
    {option_column, 11, "[ ] Disabled"},
    {19, 14, "Member of"},
    {50, 14, "Not a member of"},
    {37, 21, "< <-  Move    >"},
    {55, 23, "<  OK  >  <Cancel>"},
};

constexpr Dialog add_user_dialog{.box = {12, 5, 76, 24}, .title = "Add User Account", .texts = add_user_texts};

constexpr Rect member_of_box{17, 15, 39, 20};
constexpr Rect not_member_of_box{48, 15, 70, 20};
// Fills the list's row: the 21st column sends the cursor to the next row.
constexpr Highlight admins_selected{{49, 16, 69, 19}, list_bg, list_fg, " ADMINS              "};

constexpr TypedField typed_fields[] = {
    {{27, 7, 45, 7}, "SANVIKE"},
    {{27, 9, 50, 9}, "SANVIKE"},
};

constexpr Highlight ok_pressed{{55, 23, 75, 23}, pressed_fg, pressed_bg, "<  OK  >"};

// After the Add: the new user takes row 12 and the names below it move down;
// each is padded to cover the name it replaces.
constexpr Rect moved_users_window{11, 13, 29, 15};
// No line feed after the third name: the window is three rows high and the text just fills it.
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

void draw_group_lists() {
    draw_list_box(member_of_box.l, member_of_box.t, member_of_box.r, member_of_box.b);
    console_print(" USERS");
    draw_list_box(not_member_of_box.l, not_member_of_box.t, not_member_of_box.r, not_member_of_box.b);
    // No text is printed into this list first, as the highlight brings its own.
    draw_highlight(admins_selected);
}

void type_fields() {
    for (const TypedField& f : typed_fields) type_into_field(f);
}

void show_new_user_in_list() {
    // The cells just restored were saved while Add was pressed, so the button comes back pressed
    // and has to be redrawn released.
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
    save_rect(users_groups_covered, under);

    draw_dialog(users_groups_dialog);
    hold_screen(2);

    save_rect(user_attributes_covered, screen_slot_1);
    caption_user_attributes();
    hold_screen(7);
    restore_rect(user_attributes_covered, screen_slot_1);

    console_window(1, 1, 80, 25);
    console_goto(15, 18);
    hold_screen(2);

    draw_highlight(add_pressed);
    hold_screen(1);

    show_add_user_account();
    hold_screen(3);

    draw_highlight(done_pressed);
    hold_screen(1);

    restore_rect(users_groups_covered, under);
    park_cursor(79, 25);
}

void show_add_user_account() {
    save_rect(add_user_covered, screen_slot_2);

    draw_dialog(add_user_dialog);
    draw_group_lists();
    save_rect(user_groups_covered, screen_slot_3);
    hold_screen(3);

    caption_user_groups();
    hold_screen(5);

    type_fields();
    hold_screen(3);

    restore_rect(user_groups_covered, screen_slot_3);
    hold_screen(4);

    draw_highlight(ok_pressed);
    hold_screen(1);

    restore_rect(add_user_covered, screen_slot_2);
    show_new_user_in_list();
}

}  // namespace kav
