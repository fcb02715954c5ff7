// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter d: the Status menu's statistics dialogs and the sessions list,
// each held, explained in a narration box and closed again.
#pragma once

namespace kav {

void play_statistics_chapter();

void show_server_statistics();
void show_workstation_statistics();
void show_sessions_to_server();

void caption_status_menus();
void caption_server_statistics();
void caption_workstation_statistics();
void caption_session_control();

}  // namespace kav
