// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The print queue segment: the servers and devices whose queues can be
// shown, then the queues of \\MARKETING1 over them. Both dialogs close
// together through the one snapshot taken before the first.
#pragma once

namespace kav {

// The segment as a pass plays it: the View menu's walk to Print queues,
// the dialogs, and the administrator screen they leave, held.
void play_print_queues_segment();

void show_print_queue_servers();
void show_print_queues();

void caption_print_queue_management();
void caption_print_job_control();

}  // namespace kav
