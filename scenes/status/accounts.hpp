// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The user accounts scene: the Users/Groups dialog, and inside it the Add
// User Account dialog in which a new user is typed in.
#pragma once

namespace kav {

void show_users_groups();
void show_add_user_account();

void caption_user_attributes();
void caption_user_groups();

}  // namespace kav
