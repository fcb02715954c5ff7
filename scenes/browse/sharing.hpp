// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter c: sharing a directory with the network and setting who may use
// it. The dialogs nest, each closing its own before it returns; only the
// sharing dialog's snapshot in screen_slot_4 outlives its routine.
#pragma once

namespace kav {

void play_sharing_chapter();

void show_shared_resources();
void show_share_type_choice();
void show_share_disk_resource();
void show_edit_file_permission();
void close_shared_resources();

void caption_shared_resources();
void caption_adding_sharename();
void caption_sharename_and_path();
void caption_access_permissions();

}  // namespace kav
