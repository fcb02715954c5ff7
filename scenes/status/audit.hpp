// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter e: the audit trail and the error log, each closed with its Done
// button, then the user accounts scene and the way back to the selector.
#pragma once

namespace kav {

void play_audit_chapter();

void show_network_audit_trail();
void show_network_error_log();

void caption_audit_filtering();
void caption_audit_entries();
void caption_error_log();
void caption_return_to_selector();

}  // namespace kav
