// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter b: from the Program Selector to the administrator's screen, its
// five menus and the browsing dialogs, explained by twelve narration boxes.
#pragma once

namespace kav {

void play_login_and_admin_chapter();

// The chapter's narration boxes. Each draws its box without holding and
// leaves the box's interior active in white on blue.
void caption_login_to_administer();
void caption_user_interface();
void caption_selecting_menus();
void caption_view_servers_example();
void caption_server_list();
void caption_zoom_on_server();
// Keeps the part of the Resources dialog under the box in screen_slot_5
// first, for close_resource_dialogs.
void caption_all_resources();
void caption_zoom_workstation();
void caption_linked_by_profile();
void caption_admin_menus();
void caption_user_subset();
void caption_security_features();

}  // namespace kav
