// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The browsing dialogs of chapter b: the servers on the network, the
// resources one server shares, and the resources this workstation uses.
// Nothing reacts to keys: selections and button presses are repaints, and
// each dialog closes by putting back a snapshot kept in a shared slot.
#pragma once

#include "console/screen.hpp"

namespace kav {

// The part of the Resources dialog that the chapter's narration box covers.
// caption_all_resources keeps it in screen_slot_5 and close_resource_dialogs
// puts it back.
constexpr Rect resources_box_covered{14, 17, 68, 23};

void show_servers_available();
void highlight_server_zoom();
void show_server_resources();
void close_resource_dialogs();
void close_servers_available();
void show_resources_in_use();
void close_resources_in_use();

}  // namespace kav
