// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The message and profile segment: a message typed to all users of the
// server arrives as a pop-up, then the profile loader is shown. Both scenes
// leave the screen as they found it, the whole screen active and the cursor
// parked in its bottom-right cell.
#pragma once

namespace kav {

// The segment as a pass plays it: the Message menu's walk to Send and the
// message, the Config menu's walk to Load profile and its dialog, and the
// administrator screen they leave, held.
void play_messages_segment();

void show_send_a_message();
void show_message_popup();
void show_load_configuration();

void caption_messaging_system();
void caption_message_delivery();
void caption_config_menu();

}  // namespace kav
