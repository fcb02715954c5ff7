// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The administrator program's main screen and the drop-down menus played
// over it. Each animation opens its menu over the main screen, may walk the
// highlight bar to an item, pauses, and puts the screen back; only row 25
// keeps the menu's status text. The dialog behind the item is the caller's.
#pragma once

#include <cstdint>

namespace kav {

// Status menu items by their number in the menu (separators not counted);
// none opens the menu without a bar.
enum class StatusItem : std::int16_t {
    none = 0,
    device_status = 1,
    session_status = 2,
    opened_files = 3,
    workstation_statistics = 4,
    server_statistics = 5,
    audit_trail = 6,
    error_log = 7,
};

// Accounts menu items by their number in the menu; none draws no bar.
enum class AccountsItem : std::int16_t {
    none = 0,
    users_groups = 1,
    file_permissions = 2,
    other_permissions = 3,
};

// Overwrites the whole screen; leaves window (1,2)-(80,25), black on light
// grey, cursor after the status text at (75,25). Does not hold.
void show_admin_main_screen();

// Open the menu, hold 3, close.
void show_view_menu();
void show_message_menu();
void show_config_menu();

// none: hold 3; otherwise walk the bar to the target, hold 1.
void play_status_menu(StatusItem target);
// Walk the bar to the target unless none; hold 2.
void play_accounts_menu(AccountsItem target);

// Fixed walks that end on their item after a 400 ms pause and do not hold.
void play_view_menu_to_servers();
void play_view_menu_to_this_workstation();  // clears the caption area
void play_view_menu_to_this_server();       // clears the caption area
void play_view_menu_to_print_queues();      // clears the caption area; uses screen_slot_6
void play_message_menu_to_send();           // uses screen_slot_4
void play_config_menu_to_load_profile();

// The bar walks, called with their menu open by the two routines above.
void walk_status_menu(StatusItem target);
void walk_accounts_menu(AccountsItem target);

}  // namespace kav
