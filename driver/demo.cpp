// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "driver/demo.hpp"

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/frames.hpp"
#include "kit/look.hpp"
#include "scenes/admin_menus/admin_menus.hpp"
#include "scenes/browse/login_chapter.hpp"
#include "scenes/browse/print_queues.hpp"
#include "scenes/browse/sharing.hpp"
#include "scenes/desktop/desktop_tour.hpp"
#include "scenes/desktop/server_tasks.hpp"
#include "scenes/slides/slides.hpp"
#include "scenes/status/audit.hpp"
#include "scenes/status/messaging.hpp"
#include "scenes/status/statistics.hpp"

namespace kav {

CommandLine parse_command_line(std::span<const std::string_view> args) {
    if (args.empty()) return CommandLine::rolling;
    return args.front() == "-m" ? CommandLine::manual : CommandLine::usage;
}

namespace {

[[noreturn]] void print_usage() {
    console_print("\nUsage is kavtor [ -m ]\n\n");
    console_print("Where -m means to run in \"manual\" mode");
    console_exit(1);
}

}  // namespace

void run_demo(std::span<const std::string_view> args) {
    const CommandLine mode = parse_command_line(args);
    if (mode == CommandLine::usage) print_usage();
    rolling_mode = mode == CommandLine::rolling ? 1 : 0;

    console_take_screen();
    show_opening_slides();
    for (;;) {
        play_storyboard_pass();
        if (rolling_mode == 0) quit_demo(0);
        show_repeat_slides();
    }
}

void show_opening_slides() {
    console_set_bg(look::backdrop_bg);
    console_clear();
    play_feature_slides();
}

void show_repeat_slides() {
    console_set_bg(look::backdrop_bg);
    play_feature_slides();
}

void show_closing_screen() {
    console_window(1, 1, 80, 25);
    console_set_bg(look::backdrop_bg);
    console_clear();
    draw_closing_text();
}

// One pass of the storyboard: the chapters in order, then the closing screen.
void play_storyboard_pass() {
    play_desktop_tour();
    play_login_and_admin_chapter();
    play_sharing_chapter();
    play_view_menu_to_print_queues();
    show_print_queue_servers();
    console_window(1, 1, 80, 25);
    console_goto(80, 25);  // parked in the administrator screen's bottom-right cell
    hold_screen(3);
    play_message_menu_to_send();
    show_send_a_message();
    play_config_menu_to_load_profile();
    show_load_configuration();
    hold_screen(3);
    play_statistics_chapter();
    play_audit_chapter();
    play_scheduled_tasks_chapter();
    play_remote_run_chapter();
    show_closing_screen();
}

}  // namespace kav
